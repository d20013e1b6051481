#pragma once

#include "generator/random.h"

#include <QString>
#include <QStringList>

// Word tables of a Chinese clinical laboratory, and the composers that make reagent,
// company and person names from them.
namespace NameTables {

struct ReagentDraft {
    QString name;
    QString group;         // a reagent-group entry
    QString unit;          // a unit entry
    QString specification; // pack size
    bool bulk = false;     // counted in fractions (litres of a bulk liquid)
};

// A reagent-like name (analyte, product kind, method) with its group, unit and pack size.
// Not unique by itself: the caller keeps a set.
ReagentDraft reagent(Random& random);

struct CompanyDraft {
    QString shortName;
    QString fullName;
    QString address;
};
// Manufacturers: a few well-known diagnostics makers first (index < knownMakerCount()),
// then composed names.
int knownMakerCount();
CompanyDraft maker(Random& random, int index);
CompanyDraft supplier(Random& random);

QString personName(Random& random);

// The fixed base lists.
QStringList departments();
QStringList groups();
QStringList units();
QStringList storagePlaces();

// Scrap reasons as the scrap page offers them.
QStringList scrapReasons();

} // namespace NameTables
