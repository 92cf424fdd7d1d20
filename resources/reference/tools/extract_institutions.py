#!/usr/bin/env python3
"""Builds resources/reference/istituzioni.csv (COD_CATAST;Codice;Denominazione) from the
files in resources/reference/sources/ and writes the join report beside it.

Run from anywhere:  python3 resources/reference/tools/extract_institutions.py

Rows:
* every comune that existed on some day after 1 January 2016 (the RGS 2024 cadastral
  list, plus the ANPR archive for the comuni merged or renamed since), with the survey
  office's institution code joined by name from the RGS 2024 list of institutions;
  a comune without a matching institution keeps an empty Codice;
* every union of comuni (RGS type UC) and mountain community (type N) of the list of
  institutions, under a look-up code of their own (see lookup_code()).
The script stops with an error when a join rule meets a case it cannot decide, so a
rerun on newer sources never guesses silently.
"""

import csv
import os
import sys
import unicodedata
from collections import defaultdict

HERE = os.path.dirname(os.path.abspath(__file__))
BASE = os.path.dirname(HERE)
SOURCES = os.path.join(BASE, 'sources')

# A comune is kept when it still existed after this day.
CUTOFF = '2016-01-01'

# Province office digits (8th to 10th) of the numeric fiscal codes of the provinces
# where two comuni bear the same name; they settle which institution is which comune.
# SS also accepts the offices of the former provinces of Nuoro and Olbia-Tempio, which
# assigned the fiscal codes of comuni that have since moved to Sassari.
PROVINCE_OFFICES = {
    'AT': {'005'}, 'BG': {'016'}, 'CO': {'013'}, 'CT': {'087'}, 'LE': {'075'},
    'ME': {'083'}, 'PU': {'041'}, 'PV': {'018'}, 'PZ': {'076'}, 'SS': {'090', '091', '104'},
    'TN': {'022'}, 'TO': {'001'}, 'CB': {'070'}, 'IS': {'094'},
}

KNOWN_OFFICES = set().union(*PROVINCE_OFFICES.values())
FISCAL_CODE = 'codice_fiscale_as_published(leading zeros lost)'

# Province abbreviations that the RGS cadastral list appends to homonymous comuni
# ("CASTRO BG"), including abbreviations of former provinces ("PEGLIO PS").
SUFFIX_PROVINCES = {'AT', 'BG', 'BS', 'CB', 'CO', 'CT', 'LE', 'ME', 'NU', 'PS', 'PU',
                    'PZ', 'SS', 'TN', 'TO'}

# Comuni whose name in the list of institutions differs from every cadastral name beyond
# what normalize() evens out (official renamings, "TERME" or "MONFERRATO" added, a
# German name appended, spelling variants). Each pair was checked by hand: cadastral
# code -> institution code. An institution code of None records a comune that has no
# institution of its own in the list although a similar name exists.
BY_HAND = {
    'D884': '3264',  # GALLO, renamed GALLO MATESE
    'G541': '5391',  # PIANA DI CAIAZZO, renamed PIANA DI MONTE VERNA
    'H501': '6144',  # ROMA, listed as ROMA CAPITALE
    'I122': '6616',  # SAN POLOMATESE, listed as SAN POLO MATESE
}


def fix_mojibake(text):
    """The ANPR names of a few comuni come double-encoded (UTF-8 read as Latin-1), some
    with the no-break space of "à" lost at the end of the name, one read as Latin-2."""
    text = text.replace('\u0102', '\u00c3\u00a0')
    if '\u00c3' in text:
        if text.endswith('\u00c3'):
            text += '\u00a0'
        return text.encode('latin-1').decode('utf-8')
    return text


def upper_official(name):
    """Upper case in the style of the survey office's lists: an accented vowel becomes
    the plain vowel followed by an apostrophe ("CAMBIÒ" -> "CAMBIO'")."""
    out = []
    for ch in name.upper():
        base = unicodedata.normalize('NFD', ch)
        if len(base) > 1 and base[0] in 'AEIOU':
            out.append(base[0] + "'")
        else:
            out.append(unicodedata.normalize('NFKD', ch).encode('ascii', 'ignore').decode() or ch)
    text = ''.join(out).replace("''", "'")
    return ' '.join(text.split())


def normalize(name):
    """The key two spellings of one comune share: no accents, apostrophes, hyphens or
    dots, J read as I, blanks collapsed, German name after " - GEMEINDE" dropped."""
    text = unicodedata.normalize('NFKD', name.upper()).encode('ascii', 'ignore').decode()
    text = text.split(' - GEMEINDE ')[0]
    for ch in "'`.,":
        text = text.replace(ch, ' ' if ch in ".," else '')
    text = text.replace('-', ' ').replace('J', 'I')
    return ' '.join(text.split())


def read_csv(name):
    with open(os.path.join(SOURCES, name), encoding='utf-8', newline='') as f:
        return list(csv.DictReader(f, delimiter=';'))


def lookup_code(kind, sico_code):
    """Unions and mountain communities have no cadastral code of their own. They get a
    four-character look-up code that no cadastral code uses (those begin with A to M,
    or Z for foreign states): "U" for a union of comuni, "N" for a mountain community,
    then the institution code written in base 36 on three characters. It is fixed by
    the institution code alone, so it stays the same from one edition of the list to
    the next."""
    digits = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ'
    value = int(sico_code)
    if not 0 <= value < 36 ** 3:
        raise SystemExit(f'institution code {sico_code} does not fit a look-up code')
    text = ''
    for _ in range(3):
        text = digits[value % 36] + text
        value //= 36
    return ('U' if kind == 'UC' else 'N') + text


def office_of(fiscal_code):
    return fiscal_code.zfill(11)[7:10]


def main():
    rgs = read_csv('comuni_belfiore_rgs_opendata_2024.csv')
    anpr = read_csv('anpr_comuni.csv')
    institutions = read_csv('istituzioni_C_UC_N_rgs_2024.csv')

    # code -> {'province', 'names' (set), 'display', 'created', 'ceased'}
    comuni = {}
    for r in anpr:
        if r['data_cessazione'] <= CUTOFF:
            continue
        name = fix_mojibake(r['nome'])
        comuni[r['belfiore']] = {
            'province': r['provincia'], 'names': {normalize(name)},
            'display': upper_official(name), 'created': r['data_istituzione'],
            'ceased': r['data_cessazione'],
        }
    for r in rgs:
        code, name, prov = r['codice_catastale'], r['comune'], r['sigla_provincia']
        entry = comuni.setdefault(code, {'province': prov, 'names': set(), 'display': name,
                                         'created': '', 'ceased': '9999-12-31'})
        # The ANPR archive sometimes keeps a comune's first province; the RGS list has
        # the present one.
        entry['province'] = prov
        entry['names'].add(normalize(name))
        words = name.split()
        if len(words) > 1 and words[-1] in SUFFIX_PROVINCES:
            entry['names'].add(normalize(' '.join(words[:-1])))
        entry['rgs_name'] = name

    sico_comuni = [r for r in institutions if r['codi_tipo_istituzione'] == 'C']
    by_name = defaultdict(list)
    for r in sico_comuni:
        name = r['denominazione']
        if name.startswith('COMUNE DI '):
            name = name[len('COMUNE DI '):]
        by_name[normalize(name)].append(r)
    by_code = {r['codi_istituzione_sico']: r for r in institutions}

    # Candidates of each comune, by any of its names.
    candidates = {}
    for code, entry in comuni.items():
        rows = {}
        for n in entry['names']:
            for r in by_name.get(n, []):
                rows[r['codi_istituzione_sico']] = r
        offices = PROVINCE_OFFICES.get(entry['province'])
        if offices is not None:
            # An institution whose fiscal code comes from the office of another province
            # of the table is a homonym elsewhere.
            rows = {k: r for k, r in rows.items()
                    if office_of(r[FISCAL_CODE]) in offices or office_of(r[FISCAL_CODE]) not in KNOWN_OFFICES}
            if len(rows) > 1:
                narrowed = {k: r for k, r in rows.items() if office_of(r[FISCAL_CODE]) in offices}
                if narrowed:
                    rows = narrowed
        candidates[code] = rows

    # Comuni that share their candidates (a comune merged into a new one of the same
    # name, a comune and its homonym): the newest comune takes the highest institution
    # code, the next the next; comuni left over have no institution in the list.
    assigned = {}
    groups = defaultdict(list)
    for code, rows in candidates.items():
        if rows:
            groups[tuple(sorted(rows))].append(code)
    for keys, codes in groups.items():
        if len(codes) > 1 and os.environ.get('SHOW_GROUPS'):
            print('group', keys, [(c, comuni[c]['display'], comuni[c]['province'], comuni[c]['created'],
                                   comuni[c]['ceased']) for c in codes], file=sys.stderr)
        if len({comuni[c]['province'] for c in codes}) > 1:
            raise SystemExit(f'undecided: homonyms {codes} in different provinces share {keys}')
        codes.sort(key=lambda c: (comuni[c]['created'], c), reverse=True)
        ordered = sorted(keys, key=int, reverse=True)
        if len(codes) < len(ordered):
            raise SystemExit(f'undecided: {codes} could be any of {ordered}')
        for code, sico in zip(codes, ordered):
            assigned[code] = sico

    for code, sico in BY_HAND.items():
        if code not in comuni:
            raise SystemExit(f'hand-made pair names an unknown cadastral code {code}')
        if sico is None:
            assigned.pop(code, None)
        else:
            if sico not in by_code:
                raise SystemExit(f'hand-made pair names an unknown institution {sico}')
            assigned[code] = sico

    users = defaultdict(list)
    for code, sico in assigned.items():
        users[sico].append(code)
    clashes = {s: c for s, c in users.items() if len(c) > 1}
    if clashes:
        raise SystemExit(f'institutions claimed by more than one comune: {clashes}')

    rows = []
    for code in sorted(comuni):
        entry = comuni[code]
        sico = assigned.get(code)
        if sico:
            rows.append((code, sico, by_code[sico]['denominazione']))
        else:
            rows.append((code, '', 'COMUNE DI ' + entry['display']))
    others = [r for r in institutions if r['codi_tipo_istituzione'] in ('UC', 'N')]
    for r in sorted(others, key=lambda r: int(r['codi_istituzione_sico'])):
        rows.append((lookup_code(r['codi_tipo_istituzione'], r['codi_istituzione_sico']),
                     r['codi_istituzione_sico'], r['denominazione']))

    seen = set()
    for code, _, _ in rows:
        if code in seen:
            raise SystemExit(f'duplicate look-up code {code}')
        seen.add(code)

    with open(os.path.join(BASE, 'istituzioni.csv'), 'w', encoding='utf-8', newline='') as f:
        f.write('COD_CATAST;Codice;Denominazione\n')
        for row in rows:
            f.write(';'.join(row) + '\n')

    matched = set(assigned.values())
    unmatched_sico = [r for r in sico_comuni if r['codi_istituzione_sico'] not in matched]
    no_code = [c for c in sorted(comuni) if c not in assigned]
    with open(os.path.join(BASE, 'join_report.txt'), 'w', encoding='utf-8', newline='') as f:
        f.write('Join of the cadastral codes with the list of institutions\n\n')
        f.write(f'comuni (cadastral codes): {len(comuni)}\n')
        f.write(f'  with an institution code: {len(assigned)} ({len(BY_HAND)} of them paired by hand)\n')
        f.write(f'  without: {len(no_code)}\n')
        f.write(f'unions of comuni and mountain communities: {len(others)}\n')
        f.write(f'comuni of the list of institutions left without a cadastral code: {len(unmatched_sico)}\n\n')
        f.write('Comuni without an institution code (cadastral code; name; province; ceased):\n')
        for c in no_code:
            e = comuni[c]
            ceased = '' if e['ceased'].startswith('9999') else e['ceased']
            f.write(f'{c};{e["display"]};{e["province"]};{ceased}\n')
        f.write('\nInstitutions of type C that match no cadastral code (code; name):\n')
        for r in unmatched_sico:
            f.write(f'{r["codi_istituzione_sico"]};{r["denominazione"]}\n')
    print(f'{len(rows)} rows, {len(assigned)} comuni matched, {len(no_code)} without code, '
          f'{len(unmatched_sico)} institutions unmatched', file=sys.stderr)


if __name__ == '__main__':
    main()
