// The menu definition routine of the text pop-up (CTextPopupControlEditor)
// and its message handlers. The routine finds its editor through the menu's
// item 0 reference; a menu without one is left alone.
#pragma once

#include "DigiExtDrawing.h"
#include "host/library/utilities/CountedString.h"

#include <cstdint>

class CTextPopupControlEditor;

// Message 7's answer: the routine's signature.
constexpr int16_t kTextPopupSignatureMessage = 7;
constexpr int16_t kTextPopupSignature = 0x7473;

void TextPopupMenuDefinition(int16_t message, MenuRef menu, Rect* rect, Point point, MenuItemPair* items);

// An item's text (item n is step n - 1) at most length characters, from the
// bound control view; empty without one.
void GetPopupItemText(CTextPopupControlEditor& editor, int16_t item, StringPtr text, int32_t length);
// Draws the arrows and the rows meeting the update rectangle, and makes the
// visible menu the views' blocking rectangle.
void DrawPopupMenu(CTextPopupControlEditor& editor, const Rect& update);
// Tracks the point: the row under it is selected and becomes the items'
// first; none while the point scrolls the menu or lies outside the rows.
void ChoosePopupItem(CTextPopupControlEditor& editor, Point point, MenuItemPair* items);
// The menu's width and height from the editor's measure.
void SizePopupMenu(CTextPopupControlEditor& editor, MenuRef menu);
// Places the menu for a click point on the screen and answers its visible
// rectangle; the editor keeps the layout.
void PlacePopupMenu(CTextPopupControlEditor& editor, Rect* rect, Point point);
// The item under the point into both items, without drawing.
void FindPopupItem(CTextPopupControlEditor& editor, Point point, MenuItemPair* items);
// The first item's row drawn plain (unless the point scrolls the menu), the
// second's selected.
void HilitePopupItem(CTextPopupControlEditor& editor, Point point, const MenuItemPair& items);
