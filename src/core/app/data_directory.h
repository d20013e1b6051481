#pragma once

#include <QString>

// Where this installation keeps its settings file and database.
class DataDirectory {
public:
    explicit DataDirectory(QString root);

    // The user's application-data folder, used when no --data-dir is given.
    static QString defaultRoot();

    const QString& root() const { return root_; }
    QString settingsPath() const;
    QString databasePath() const;

    // Creates the folder and its database subfolder, readable by the owner only.
    bool ensureExists() const;

private:
    QString root_;
};
