#pragma once

class QDialog;

// Opens a window modally without blocking the caller: the owner stays inert while it is
// open, changes reach the owner through the window's signals, and the window deletes
// itself when closed. Tests find the open window as a child of its owner.
void openModal(QDialog* dialog);
