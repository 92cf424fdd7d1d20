#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "base/safe_file.h"

namespace store {

/// A Windows-style settings file: sections of key=value lines. Keys are found without
/// regard to letter case; keys, sections and comments that the program does not know are
/// kept as they are, in their order. The file is read as UTF-8, or as Windows-1252 when it
/// is not valid UTF-8 (files from older installations), and always written as UTF-8.
class IniFile
{
public:
    /// Reads the file when it exists; a missing file is an empty one.
    explicit IniFile(QString path);
    /// Reads `content` as the file's bytes, decoded as a file on disk is; `path` is where
    /// save() would write. A UTF-8 byte-order mark is dropped; lines may end in LF, CR LF
    /// or CR alone.
    IniFile(QString path, const QByteArray& content);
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
