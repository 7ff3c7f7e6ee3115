#pragma once

class QWidget;

// Whether a modal window of the program other than widget's own is open. Qt keeps the mouse
// and the keyboard from the windows below it, but not assistive technology, whose actions
// press controls directly: whatever acts on a window asks this first.
bool BlockedByModal(const QWidget* widget);
