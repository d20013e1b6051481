#pragma once

#include <QString>

// The settings file qmpz.ini: plain INI in UTF-8 with section and key names kept as readable
// Chinese text. A read never takes a default: an absent file, section or key reads as the
// empty text and the caller decides what that means.
class SettingsFile {
public:
    explicit SettingsFile(QString path);

    const QString& path() const { return path_; }

    QString read(const QString& section, const QString& key) const;
    // Creates the file, the section and the key as needed. Returns false when the file
    // could not be written; callers of the presentation settings ignore that.
    bool write(const QString& section, const QString& key, const QString& value) const;

private:
    QString path_;
};
