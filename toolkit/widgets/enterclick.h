#pragma once
#include <QAbstractButton>
#include <QKeyEvent>

// Return and Enter (from the keypad too, with no other modifier) press a button as Space does; a
// held key clicks once. False for any other key, which the button's own handling gets.
bool ClickedByEnter(QAbstractButton& button, const QKeyEvent& event);
