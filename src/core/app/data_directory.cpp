/*
 * Derives the settings and database paths from one cleaned root; the disk is untouched until
 * ensureExists is called.
 */
#include "core/app/data_directory.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

DataDirectory::DataDirectory(QString root) : root_(QDir::cleanPath(std::move(root))) {}

QString DataDirectory::defaultRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString DataDirectory::settingsPath() const {
    return root_ + QStringLiteral("/qmpz.ini");
}

QString DataDirectory::databasePath() const {
    return root_ + QStringLiteral("/date/qmsjk.db");
}

bool DataDirectory::ensureExists() const {
    const QString databaseFolder = root_ + QStringLiteral("/date");
    // mkpath also creates missing parents, the root among them, and succeeds when the folder
    // already exists.
    if (!QDir().mkpath(databaseFolder))
        return false;
    QFile::setPermissions(databaseFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}
