#pragma once

#include <QString>
#include <QStringList>

#include <memory>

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
    // The lines as the file holds them now, read again only when the file is another or has
    // changed: a list reads its column widths whenever it is set up.
    QStringList currentLines() const;

    QString path_;
    struct ReadCache;
    std::shared_ptr<ReadCache> cache_;
};
