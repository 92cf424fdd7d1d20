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
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& path() const noexcept { return m_path; }

    /// The value as written after the equals sign (blanks around removed), or nothing when
    /// the section or key is absent.
    std::optional<QString> value(const QString& section, const QString& key) const;
    /// Sets a value; a new key goes to the end of its section, a new section to the end.
    void setValue(const QString& section, const QString& key, const QString& value);

    /// Writes the whole file atomically with the given access (Private for a file that
    /// holds a password hash): the old file stays whole when the write fails. Throws
    /// base::Error("Impossibile salvare il file <path>: <cause>").
    void save(base::FileAccess access) const;

private:
    QString m_path;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace store
