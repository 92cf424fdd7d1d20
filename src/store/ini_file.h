#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "base/safe_file.h"

namespace store {

/// A Windows-style settings file: sections of key=value lines. Keys are found without
/// regard to letter case; keys, sections and comments that the program does not know are
/// kept as they are, in their order. The file is read as UTF-8, or as Windows-1252 when it
/// is not valid UTF-8 (files from older installations), or as UTF-16 when it starts with
/// that byte-order mark ("Unicode" in Notepad), and always written as UTF-8.
///
/// A file that cannot be read whole is never taken for an empty one: it throws, so that
/// nobody saves defaults over the data it holds.
class IniFile
{
public:
    /// Reads the file when it exists; a missing file is an empty one. Throws base::Error
    /// when the file exists but cannot be read, or holds a zero character (the message
    /// names the file and the line, and points to the version history).
    explicit IniFile(QString path);
    /// Reads `content` as the file's bytes, decoded as a file on disk is; `path` is where
    /// save() would write. A UTF-8 byte-order mark is dropped; lines may end in LF, CR LF
    /// or CR alone. Throws as the other constructor does.
    IniFile(QString path, const QByteArray& content);

    /// The message for a settings file that cannot be read, `detail` saying where or why
    /// ("la riga 3 contiene un carattere nullo").
    static QString unreadableMessage(const QString& path, const QString& detail);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& path() const noexcept { return m_path; }

    /// The value as written after the equals sign (blanks around removed), or nothing when
    /// the section or key is absent.
    std::optional<QString> value(const QString& section, const QString& key) const;
    /// Sets a value; a new key goes to the end of its section, a new section to the end.
    void setValue(const QString& section, const QString& key, const QString& value);
    /// Removes the key from the section (found without regard to letter case); nothing
    /// happens when it is absent.
    void removeValue(const QString& section, const QString& key);

    /// The whole file as save() writes it (UTF-8), without writing anything.
    QByteArray toBytes() const;

    /// Writes the whole file atomically with the given access (Private for a file that
    /// holds a password hash): the old file stays whole when the write fails. Throws
    /// base::Error("Impossibile salvare il file <path>: <cause>").
    void save(base::FileAccess access) const;

private:
    void load(const QByteArray& content);

    QString m_path;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace store
