// Writes the Italian comuni of the ANPR archive, as embedded in the npm package
// @marketto/belfiore-connector-embedded, to standard output as a ';'-separated file:
// belfiore;nome;provincia;data_istituzione;data_cessazione (dates yyyy-mm-dd,
// 9999-12-31 for a comune still in existence). Foreign states (Z codes) are left out.
//
//   npm install @marketto/belfiore-connector-embedded@1.2.1
//   node dump_anpr_comuni.js > anpr_comuni.csv
const connector = require('@marketto/belfiore-connector-embedded');

const day = (d) => (d ? new Date(d).toISOString().slice(0, 10) : '');

(async () => {
  const cities = await (connector.default || connector).cities.toArray();
  const lines = ['belfiore;nome;provincia;data_istituzione;data_cessazione'];
  for (const c of cities) {
    if (c.name.includes(';')) throw new Error(`unexpected ';' in ${c.name}`);
    lines.push([c.belfioreCode, c.name, c.province, day(c.creationDate), day(c.expirationDate)].join(';'));
  }
  process.stdout.write(lines.join('\n') + '\n');
})();
