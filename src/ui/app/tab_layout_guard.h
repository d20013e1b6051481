#pragma once

class QTabWidget;

// A tab widget lays out its tab bar and page stack again, and repaints itself whole, each time
// anything on its pages asks for a new layout: a page's label showing a new count repainted
// the entire page, every control of it, around the list that had changed. The guard lets such
// a request reach the tab widget only when the tab widget's own arrangement can have changed
// (its size, or its tab bar's size or visibility). Otherwise the new size hints are passed up
// to the tab widget's parent, as the tab widget would pass them, and nothing is repainted.
namespace TabLayoutGuard {

void attach(QTabWidget* tabs);

} // namespace TabLayoutGuard
