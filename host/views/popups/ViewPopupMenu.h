// The menu definition routine of the view pop-up (CViewPopupControlEditor)
// and its message handlers. The routine finds its editor through the menu's
// item 0 reference; a menu without one is left alone. Messages other than
// draw, choose, size, place and find are ignored.
#pragma once

#include "DigiExtDrawing.h"

#include <cstdint>

class CViewPopupControlEditor;

void ViewPopupMenuDefinition(int16_t message, MenuRef menu, Rect* rect, Point point, MenuItemPair* items);

// Draws the arrows and the dialog within the update rectangle; the first
// time, the dialog goes to the content's corner in the current port and the
// visible menu becomes the views' blocking rectangle.
void DrawViewPopupMenu(CViewPopupControlEditor& editor, const Rect& update);
// Scrolls when the point asks for it, then hands the dialog a mouse-down at
// the point that carries the view tree's synthetic-click marker (its editors
// do not track it). Both items become 0: the menu chooses nothing.
void ClickViewPopupMenu(CViewPopupControlEditor& editor, Point point, MenuItemPair* items);
// The menu's width and height: the dialog's.
void SizeViewPopupMenu(CViewPopupControlEditor& editor, MenuRef menu);
// Places the menu on the screen device holding the click point and answers
// its visible rectangle; the editor keeps the layout. CDAEError -7400 when
// no device holds the point.
void PlaceViewPopupMenu(CViewPopupControlEditor& editor, Rect* rect, Point point);
