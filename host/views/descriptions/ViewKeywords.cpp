/*
 * Turns the names used in descriptions into a kind and a value, which is a factory pointer for
 * view classes and a number for constants and functions. The built-in arrays are copied into one
 * map the first time it is asked for, and a constant initialised at load makes that happen early.
 * Registrations write into the same map and lookups copy entries out of it, so both find the
 * built-in names in place whichever runs first.
 */
#include "host/views/descriptions/ViewKeywords.h"

#include "host/views/controls/ControlView.h"
#include "host/views/controls/ScrollControlView.h"
#include "host/views/dialogs/ItemListView.h"
#include "host/views/editors/DialControlEditor.h"
#include "host/views/editors/RadioGroupControlEditor.h"
#include "host/views/editors/SliderControlEditor.h"
#include "host/views/editors/TextControlEditor.h"
#include "host/views/editors/TextPopupControlEditor.h"
#include "host/views/editors/ViewPopupControlEditor.h"
#include "host/views/leaf/MacControlView.h"
#include "host/views/leaf/PictureView.h"
#include "host/views/leaf/StaticTextView.h"
#include "host/views/tree/CustomView.h"

#include <map>

namespace {

// The view classes a description can name. Every view class of the library
// that descriptions make joins this list.
struct ViewClassEntry {
  const char* name;
  ViewFactory factory;
};
const ViewClassEntry kViewClasses[] = {
    {"Background", &NewDescribedView<CCustomView>},
    {"ItemList", &NewDescribedView<CItemListView>},
    {"ProcessControl", &NewDescribedView<CProcessControlView>},
    {"ScrollControl", &NewDescribedView<CScrollControlView>},
    {"Slider", &NewDescribedView<CSliderControlEditor>},
    {"Dial", &NewDescribedView<CDialControlEditor>},
    {"TextEditor", &NewDescribedView<CTextControlEditor>},
    {"RadioGroup", &NewDescribedView<CRadioGroupControlEditor>},
    {"TextPopup", &NewDescribedView<CTextPopupControlEditor>},
    {"Button", &NewDescribedView<CButtonView>},
    {"CheckBox", &NewDescribedView<CCheckBoxView>},
    {"RadioButton", &NewDescribedView<CRadioButtonView>},
    {"StaticText", &NewDescribedView<CStaticTextView>},
    {"Picture", &NewDescribedView<CPictureView>},
    {"ViewPopup", &NewDescribedView<CViewPopupControlEditor>},
};

// The named constants, numbered from 0 in this order.
const char* const kConstants[] = {
    "left",       "right",    "top",    "bottom",   "center",   "default",      "reverse",
    "cyclical",   "plate",    "normal", "clicked",  "disabled", "inversePlate", "editable",
    "horizontal", "vertical", "round",  "square",   "frame",    "green",        "darkGreen",
    "red",        "darkRed",  "blue",   "darkBlue", "amber",    "darkAmber",    "ASCII",
};
// The list has 28 names, so ASCII, the last, must be constant 27. A name added here without its
// number, or the reverse, stops the build; the order within the list has to be kept in step by
// hand.
static_assert(sizeof kConstants / sizeof kConstants[0] == kDescribedASCII + 1, "one name per constant");

// The functions, numbered from 0 in this order.
const char* const kFunctions[] = {"getList", "getString", "shortVersion", "longVersion"};

std::map<std::string, ViewKeyword> BuiltInKeywords() {
  std::map<std::string, ViewKeyword> table;
  // The factory is stored as an integer so that one value field serves each kind; a reader must
  // check the kind before casting it back.
  for (const ViewClassEntry& entry : kViewClasses)
    table[entry.name] = {kDescriptionViewClass, reinterpret_cast<intptr_t>(entry.factory)};
  int32_t number = 0;
  for (const char* name : kConstants) table[name] = {kDescriptionConstant, number++};
  // Functions restart at 0, so left and getList both hold the value 0 and only the kind tells them
  // apart.
  number = 0;
  for (const char* name : kFunctions) table[name] = {kDescriptionFunction, number++};
  return table;
}

// Destroyed when the library unloads; nothing looks a keyword up then.
std::map<std::string, ViewKeyword>& Keywords() {
  static std::map<std::string, ViewKeyword> keywords = BuiltInKeywords();
  return keywords;
}

// Filled while the library loads.
const bool filledAtLoad = (Keywords(), true);

std::string NameOf(ConstStringPtr name) {
  // The first byte is the length, not part of the name: the bytes 4, D, i, a, l give Dial.
  return name ? std::string(reinterpret_cast<const char*>(name) + 1, name[0]) : std::string();
}

}  // namespace

bool FindViewKeyword(const std::string& name, ViewKeyword& keyword) {
  const auto& keywords = Keywords();
  auto it = keywords.find(name);
  if (it == keywords.end()) return false;
  keyword = it->second;
  return true;
}

void CCustomView::RegisterViewClass(ConstStringPtr name, ViewFactory factory) {
  RegisterKeyword(name, kDescriptionViewClass, reinterpret_cast<intptr_t>(factory));
}

void CCustomView::RegisterKeyword(ConstStringPtr name, int16_t kind, intptr_t value) {
  if (name == nullptr) return;
  // Subscripting adds a missing name or overwrites the whole entry, kind included.
  Keywords()[NameOf(name)] = {kind, value};
}

bool CCustomView::LookupKeyword(ConstStringPtr name, ViewDescriptionNode* node) {
  ViewKeyword keyword;
  if (name == nullptr || !FindViewKeyword(NameOf(name), keyword)) return false;
  // A null node only asks whether the name is known; on a miss the node keeps what it held.
  if (node) {
    node->kind = keyword.kind;
    node->value = keyword.value;
  }
  return true;
}
