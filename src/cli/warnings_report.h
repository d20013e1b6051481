#pragma once

#include "core/alerts/warnings.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The five warning categories as one plain report, for a morning mail from cron: the same
// counts and rows as the warning window, written as text, CSV or JSON.
namespace WarningsReport {

enum class Format { Text, Csv, Json };

struct Section {
    Warnings::Category category;
    QStringList headers;
    QList<QStringList> rows;
};

struct Report {
    QDate today;
    int reminderDays = 0;
    QList<Section> sections;

    bool anyExpired() const;
};

// Reads every category; nothing (and the reason in `error`) when a list could not be read.
std::optional<Report> read(ReagentDatabase& db, const QDate& today, int reminderDays,
                           QString* error);

// "text", "csv" or "json"; nothing for any other word.
std::optional<Format> formatNamed(const QString& name);
QString write(const Report& report, Format format);

} // namespace WarningsReport
