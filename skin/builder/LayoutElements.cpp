// COLUMN, ROW, CELL, LAYER_STACK, TABLE and TABLE_ROW: the group and table
// cells of the layout, their options in the parent, and their published
// layout properties.
#include <cmath>
#include <cstring>
#include <string>

#include "core/text/TextUtilities.h"
#include "gui/layout/GroupLayoutCell.h"
#include "gui/layout/TableLayoutCell.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIVocabulary.h"

namespace Pollux {
namespace AppEngine {

namespace W = UIWords;
using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeInteger;
using DataModel::Objects::kParamTypeReal;

namespace {

// Builds the layout tree from the skin's elements. A Start method pushes a text style, makes a
// cell from the attributes, publishes its properties and hands it to AddLayoutCell, which puts it
// into the current group cell and then makes it the current one, so that child elements land
// inside it. A table is also pushed on the table stack, where its rows look for it. The End
// methods pop what was pushed and finish with EndElement, which needs the counts of the same
// element. A false result reports a failure, but a cell is still added and pushed after its
// properties were refused.
constexpr double kMaxExtent = 2147483647.0;

// "left" or "top" 0, "right" or "bottom" 2, anything else center.
int ReadAlignment(const IConstNamedAttributes& attributes, const char* name, const char* first, const char* last) {
  if (AttributeEquals(attributes, name, first)) return 0;
  if (AttributeEquals(attributes, name, last)) return 2;
  return 1;
}

bool EndsWithPercent(const char* text) {
  // The empty text is ruled out first, since length minus one would otherwise index before its
  // start.
  return text != nullptr && text[0] != '\0' && text[std::strlen(text) - 1] == '%';
}

// A text ending in '%' that starts with a finite number: the number times
// 0.01. False for any other text.
bool ReadPercent(const char* text, double& fraction) {
  if (!EndsWithPercent(text)) return false;
  double value = 0;
  if (CoreUtilities::ParseDouble(text, &value) <= 0 || !std::isfinite(value)) return false;
  // "50%" gives 0.5 and "150%" gives 1.5, as nothing is clamped. The output is written only on
  // success.
  fraction = value * 0.01;
  return true;
}

// A real that is not a finite number counts as absent.
double ReadFiniteReal(const IConstNamedAttributes& attributes, const char* name, double defaultValue) {
  const double value = GetDoubleAttribute(attributes, name, defaultValue);
  // Keeps a NaN or an infinity out of the flex values, which are read through here.
  return std::isfinite(value) ? value : defaultValue;
}

}  // namespace

// ---------------------------------------------------------- group cells

bool CSkinUIElementsHandler::StartColumnElement(const IConstNamedAttributes& attributes) {
  return StartGroupCellElement(attributes, Layout::kVertical);
}

bool CSkinUIElementsHandler::StartRowElement(const IConstNamedAttributes& attributes) {
  return StartGroupCellElement(attributes, Layout::kHorizontal);
}

bool CSkinUIElementsHandler::StartLayerStackElement(const IConstNamedAttributes& attributes) {
  return StartGroupCellElement(attributes, Layout::kStack);
}

bool CSkinUIElementsHandler::StartCellElement(const IConstNamedAttributes& attributes) {
  // A missing or unknown layout type stays vertical, so such a CELL behaves like a COLUMN.
  int type = Layout::kVertical;
  if (AttributeEquals(attributes, W::kLayoutType, W::kRowWord)) type = Layout::kHorizontal;
  if (AttributeEquals(attributes, W::kLayoutType, W::kLayerStackWord)) type = Layout::kStack;
  return StartGroupCellElement(attributes, type);
}

bool CSkinUIElementsHandler::StartGroupCellElement(const IConstNamedAttributes& attributes, int layoutType) {
  // Pushed before anything else, to be taken off again by PopCellAndTextStyle in the End method.
  PushTextStyle(attributes);
  const int margin = GetIntAttribute(attributes, W::kMargin, 0);
  // The common margin is the default of both directions: margin 4 with a horizontal margin of 10
  // gives 10 across and 4 down. A missing width or height counts as 0 here, unlike below, where it
  // has to be told from a real 0.
  auto* cell = new Layout::CGroupLayoutCell(
      GetIntAttribute(attributes, W::kWidth, 0), GetIntAttribute(attributes, W::kHeight, 0),
      GetIntAttribute(attributes, W::kHMargin, margin), GetIntAttribute(attributes, W::kVMargin, margin),
      GetIntAttribute(attributes, W::kSpacing, 0), layoutType);
  bool result = ApplyGroupLayoutAttributes(*cell, attributes);
  // An integer width or height is a base size that the cell keeps instead
  // of fitting its content.
  const int width = GetIntAttribute(attributes, W::kWidth, -1);
  const int height = GetIntAttribute(attributes, W::kHeight, -1);
  // -1 stands for a missing attribute. Width 200 without a height keeps the width at 200, lets the
  // height follow the content and sets the base size to (200, -1). An explicit -1 reads as
  // missing.
  cell->SetFitWidthToContent(width == -1);
  cell->SetFitHeightToContent(height == -1);
  cell->SetBaseSize(Core::C2DSize(width, height));
  // The call stands left of && so that it runs even after a refused property. Skipping it would
  // leave the cell off the stack, and the children would go into the parent's group.
  result = AddLayoutCell(cell, attributes) && result;
  return result;
}

bool CSkinUIElementsHandler::EndColumnElement() {
  // The pops come before EndElement, which removes the record they check.
  PopCellAndTextStyle();
  EndElement();
  return true;
}

// The group elements all start through StartGroupCellElement and so push the same things, which
// lets them share one ending.
bool CSkinUIElementsHandler::EndRowElement() { return EndColumnElement(); }
bool CSkinUIElementsHandler::EndCellElement() { return EndColumnElement(); }
bool CSkinUIElementsHandler::EndLayerStackElement() { return EndColumnElement(); }

bool CSkinUIElementsHandler::EndWidgetElement() {
  // Notes the closed widget in m_lastClosed. EndElement then finds no parent left to pop for this
  // element, so the note stays, unless inner elements were left open.
  PopParentWidget();
  PopCellAndTextStyle();
  EndElement();
  return true;
}

// ---------------------------------------------------------------- tables

bool CSkinUIElementsHandler::StartTableElement(const IConstNamedAttributes& attributes) {
  PushTextStyle(attributes);
  const int margin = GetIntAttribute(attributes, W::kMargin, 0);
  const int spacing = GetIntAttribute(attributes, W::kSpacing, 0);
  int hSpacing = GetIntAttribute(attributes, W::kHSpacing, -1);
  int vSpacing = GetIntAttribute(attributes, W::kVSpacing, -1);
  // Spacing 5 with a horizontal spacing of 2 gives 2 between columns and 5 between rows. An
  // explicit -1 also falls back to the common spacing.
  if (hSpacing == -1) hSpacing = spacing;
  if (vSpacing == -1) vSpacing = spacing;
  auto* table = new Layout::CTableLayoutCell(0, 0, GetIntAttribute(attributes, W::kHMargin, margin),
                                             GetIntAttribute(attributes, W::kVMargin, margin), hSpacing, vSpacing);
  // The table goes on two stacks: here for TABLE_ROW to find it, and through AddLayoutCell as the
  // group cell that takes the child cells. EndTableElement has to undo both.
  PushTable(table);
  // Uses the variant for plain group cells, so a table publishes no layout type and no single
  // spacing property.
  bool result = ApplyGroupCellAttributes(*table, attributes);
  const int width = GetIntAttribute(attributes, W::kWidth, -1);
  const int height = GetIntAttribute(attributes, W::kHeight, -1);
  table->SetFitWidthToContent(width == -1);
  table->SetFitHeightToContent(height == -1);
  table->SetBaseSize(Core::C2DSize(width, height));
  // As with group cells, the table is added whatever the result so far, so that its rows and cells
  // have a place to go.
  result = AddLayoutCell(table, attributes) && result;
  return result;
}

bool CSkinUIElementsHandler::EndTableElement() {
  PopTable();
  PopCellAndTextStyle();
  EndElement();
  return true;
}

bool CSkinUIElementsHandler::StartTableRowElement(const IConstNamedAttributes& attributes) {
  // Comes before the table check, so the pop in EndTableRowElement has its own style to remove
  // even when the row is refused.
  PushTextStyle(attributes);
  Layout::CTableLayoutCell* table = GetCurrentTable();
  // Happens only when no TABLE is open and the base state has no table either.
  if (table == nullptr) {
    Log(Core::IMessageLog::kError, "Cannot TABLE_ROW element outside a TABLE element.");
    return false;
  }
  Layout::CTableLayoutCell::CRowOptions options(-1.0f, -1, 0.0f);
  const char* height = attributes.GetAttribute(W::kHeight);
  double fraction = 0;
  int fixed = 0;
  // At most one of the two heights is set: "25%" gives a relative height of 0.25, "40" a fixed
  // height of 40. With neither form, both stay as constructed.
  if (ReadPercent(height, fraction)) {
    options.relativeHeight = static_cast<float>(fraction);
  } else if (!EndsWithPercent(height) && CoreUtilities::ParseInteger(height, &fixed, 10) > 0) {
    options.fixedHeight = fixed;
  }
  options.flex = static_cast<float>(ReadFiniteReal(attributes, W::kFlex, 0.0));
  // The options must be complete by now. A TABLE takes cells only once it has a current row, so
  // this has to come before the row's child cells.
  table->AddRow(options);
  // A row added to the base state's table, rather than to one opened by a TABLE element, is also
  // reported to the skin UI. The current row is read right after AddRow, before another row can
  // replace it.
  if (table == m_baseState.table) m_skinUI->AddTableRow(table->GetCurrentRow());
  return true;
}

bool CSkinUIElementsHandler::EndTableRowElement() {
  // A row pushes neither a cell nor a table, so only its text style is taken off.
  PopTextStyle();
  EndElement();
  return true;
}

// ------------------------------------------------------- cells in groups

bool CSkinUIElementsHandler::AddLayoutCell(Layout::IGroupLayoutCell* cell, const IConstNamedAttributes& attributes) {
  // The one case in which nothing is pushed.
  if (cell == nullptr) return false;
  bool result = true;
  // Read before PushGroupCell below, so this is the parent; afterwards it would be the cell
  // itself. Without a group the cell is only pushed.
  if (Layout::IGroupLayoutCell* group = GetCurrentGroupCell()) {
    const Layout::CLayoutOptions defaults;
    Layout::ILayoutOptions* options = group->AddCell(cell, defaults, true);
    if (options == nullptr) {
      // Refused (a table without a current row): the skin UI keeps the cell,
      // so that it goes with the skin.
      Log(Core::IMessageLog::kError,
          (std::string(m_parser->GetCurrentElementName()) +
           ": a TABLE takes cells only after a TABLE_ROW; the cell is left out of the layout.")
              .c_str());
      m_skinUI->AddLayoutCell(cell);
      result = false;
    } else {
      result = ApplyLayoutOptions(options, attributes);
      // Only cells placed directly in the base group are reported to the skin UI; deeper ones are
      // reached through their parent cell.
      if (group == m_baseState.groupCell) m_skinUI->AddLayoutCell(cell);
    }
  }
  // A refused cell is pushed too. Its children then gather in it rather than in the table, and the
  // End method pops this cell and not the parent's.
  PushGroupCell(cell);
  return result;
}

bool CSkinUIElementsHandler::ApplyLayoutOptions(Layout::ILayoutOptions* options,
                                                const IConstNamedAttributes& attributes) {
  // Without options there is nothing to apply, which does not count as a failure.
  if (options == nullptr) return true;
  // The alignments are written in any case, so a missing attribute sets center. The values 0, 1
  // and 2 are also the positions in the label lists published below.
  options->SetHAlign(ReadAlignment(attributes, W::kHAlign, W::kLeft, W::kRight));
  options->SetVAlign(ReadAlignment(attributes, W::kVAlign, W::kTop, W::kBottom));
  // A position is written only when its attribute exists; writing the default 0 would turn "not
  // given" into a position of 0.
  if (attributes.GetAttribute(W::kHPosition) != nullptr) {
    options->SetHPosition(GetIntAttribute(attributes, W::kHPosition, 0));
  }
  if (attributes.GetAttribute(W::kVPosition) != nullptr) {
    options->SetVPosition(GetIntAttribute(attributes, W::kVPosition, 0));
  }
  double fraction = 0;
  // Only percentages are taken here: "50%" sets a relative width of 0.5. Integer sizes are handled
  // by the Start methods as the base size.
  if (ReadPercent(attributes.GetAttribute(W::kWidth), fraction)) {
    options->SetRelativeWidth(static_cast<float>(fraction));
  }
  if (ReadPercent(attributes.GetAttribute(W::kHeight), fraction)) {
    options->SetRelativeHeight(static_cast<float>(fraction));
  }
  options->SetFlex(static_cast<float>(ReadFiniteReal(attributes, W::kFlex, 0.0)));

  using Layout::ILayoutOptions;
  // The properties are published in a chain of &&, so the first refusal skips the rest and makes
  // the result false. The lambdas capture locals by reference and must not be kept beyond this
  // call.
  return PublishParam(PropertyId(attributes, ".h_align"),
                      [&] {
                        // The default is the option's present value, which is why the attributes
                        // are applied before anything is published.
                        return MakeLimitedCaptureValueWrapper(
                            options,
                            MakePropertyInfo("H Align", kParamTypeInteger, 0, 2, options->GetHAlign(),
                                             NewLabelsText("left;center;right")),
                            &ILayoutOptions::GetHAlign, &ILayoutOptions::SetHAlign);
                      }) &&
         PublishParam(PropertyId(attributes, ".v_align"),
                      [&] {
                        return MakeLimitedCaptureValueWrapper(
                            options,
                            MakePropertyInfo("V Align", kParamTypeInteger, 0, 2, options->GetVAlign(),
                                             NewLabelsText("top;center;bottom")),
                            &ILayoutOptions::GetVAlign, &ILayoutOptions::SetVAlign);
                      }) &&
         PublishParam(PropertyId(attributes, ".flex"), [&] {
           // The range 0 to 100 is that of the published property; the attribute itself was passed
           // to SetFlex without being limited.
           return MakeLimitedCaptureValueWrapper(
               options, MakePropertyInfo("Flex", kParamTypeReal, 0, 100, options->GetFlex(), NewWholeNumberText()),
               &ILayoutOptions::GetFlex, &ILayoutOptions::SetFlex);
         });
}

// ------------------------------------------------ group cell attributes

bool CSkinUIElementsHandler::ApplyGroupCellAttributes(Layout::IGroupLayoutCell& group,
                                                      const IConstNamedAttributes& attributes) {
  // The same object serves as group and as cell, and no CGroupLayoutCell is passed, so layout type
  // and spacing are left out.
  return ApplyGroupCellAttributes(group, group, attributes);
}

bool CSkinUIElementsHandler::ApplyGroupCellAttributes(Layout::IGroupLayoutCell& group, Layout::ILayoutCell& cell,
                                                      const IConstNamedAttributes& attributes,
                                                      Layout::CGroupLayoutCell* typed) {
  // The group and the cell may be two objects. Internal alignment and margins go to the group,
  // while display, offset, size and position go to the cell, so a new property has to use the
  // right one.
  Layout::CInternalAlign align;
  align.hAlign = ReadAlignment(attributes, W::kInternalHAlign, W::kLeft, W::kRight);
  align.vAlign = ReadAlignment(attributes, W::kInternalVAlign, W::kTop, W::kBottom);
  group.SetInternalAlign(align);
  // Only the word for false hides the cell; a missing attribute or any other text shows it.
  cell.SetDisplayed(!AttributeEquals(attributes, W::kDisplay, W::kFalse));
  cell.SetOffset(
      Core::C2DVector(GetIntAttribute(attributes, W::kHOffset, 0), GetIntAttribute(attributes, W::kVOffset, 0)));

  // A group's layout type and spacing come first; no property follows a
  // refused one.
  if (typed != nullptr && !PublishLayoutTypeAndSpacing(*typed, attributes)) return false;

  using Layout::IGroupLayoutCell;
  using Layout::ILayoutCell;
  IGroupLayoutCell* g = &group;
  ILayoutCell* c = &cell;
  // Publishes one margin. The skin can narrow or widen its range: a minimum attribute of 0 alone
  // gives 0 to 100 in place of -100 to 100. The default is the margin the group already has.
  const auto margin = [&](const char* suffix, const char* name, const char* minName, const char* maxName,
                          int (IGroupLayoutCell::*getter)() const, void (IGroupLayoutCell::*setter)(int)) {
    return PublishParam(PropertyId(attributes, suffix), [&] {
      return MakeLimitedCaptureValueWrapper(
          g,
          MakePropertyInfo(name, kParamTypeInteger, GetIntAttribute(attributes, minName, -100),
                           GetIntAttribute(attributes, maxName, 100), (g->*getter)(), NewWholeNumberText()),
          getter, setter);
    });
  };
  // The cell hands out its size as a whole, so the property joins the size getter with the
  // accessors of one side. The setter differs by side, because fixing the width must not fix the
  // height too. The default is the size at this moment, before the Start methods set the base
  // size.
  const auto extent = [&](const char* suffix, const char* name, int (Core::C2DSize::*memberGetter)() const,
                          void (Core::C2DSize::*memberSetter)(int), void (ILayoutCell::*setter)(const Core::C2DSize&)) {
    return PublishParam(PropertyId(attributes, suffix), [&] {
      return MakeLimitedSubStructWrapper(
          c,
          MakePropertyInfo(name, kParamTypeInteger, 0, kMaxExtent, (c->GetSize().*memberGetter)(),
                           NewWholeNumberText()),
          &ILayoutCell::GetSize, setter, memberGetter, memberSetter, &c->GetSizeChangedEvent());
    });
  };
  // Published as a constant parameter without a setter: the position can be read and followed
  // through its event, but not set from here.
  const auto position = [&](const char* suffix, const char* name, int (Core::C2DPoint::*memberGetter)() const) {
    return PublishConstParam(PropertyId(attributes, suffix), [&] {
      return DataModel::MakeConstCaptureValueSubStructWrapper(c,
                                       MakePropertyInfo(name, kParamTypeInteger, 0, kMaxExtent,
                                                        (c->GetPosition().*memberGetter)(), NewWholeNumberText()),
                                       &ILayoutCell::GetPosition, memberGetter, &c->GetPositionChangedEvent());
    });
  };
  // Joins the whole offset with the accessors of one direction, as for the size, but passes no
  // change event.
  const auto offset = [&](const char* suffix, const char* name, int (Core::C2DVector::*memberGetter)() const,
                          void (Core::C2DVector::*memberSetter)(int)) {
    return PublishParam(PropertyId(attributes, suffix), [&] {
      // Default 0 and minimum 0, whatever the attribute said.
      return MakeLimitedSubStructWrapper(
          c, MakePropertyInfo(name, kParamTypeInteger, 0, kMaxExtent, 0, NewWholeNumberText()), &ILayoutCell::GetOffset,
          &ILayoutCell::SetOffset, memberGetter, memberSetter);
    });
  };

  // The order matters when something is refused: the properties before it stay published, and
  // those after it are never tried.
  return margin(".h_margin", "H Margin", W::kMinHMargin, W::kMaxHMargin, &IGroupLayoutCell::GetHMargin,
                &IGroupLayoutCell::SetHMargin) &&
         margin(".v_margin", "V Margin", W::kMinVMargin, W::kMaxVMargin, &IGroupLayoutCell::GetVMargin,
                &IGroupLayoutCell::SetVMargin) &&
         PublishParam(PropertyId(attributes, ".internal_h_align"),
                      [&] {
                        // The range 0 to 2 has to agree with the three labels and with the values
                        // of ReadAlignment, where 1 is center.
                        return MakeLimitedCaptureValueWrapper(
                            g,
                            MakePropertyInfo("Internal H-Align", kParamTypeInteger, 0, 2, g->GetInternalHAlign(),
                                             NewLabelsText("left;center;right")),
                            &IGroupLayoutCell::GetInternalHAlign, &IGroupLayoutCell::SetInternalHAlign);
                      }) &&
         PublishParam(PropertyId(attributes, ".internal_v_align"),
                      [&] {
                        return MakeLimitedCaptureValueWrapper(
                            g,
                            MakePropertyInfo("Internal V-Align", kParamTypeInteger, 0, 2, g->GetInternalVAlign(),
                                             NewLabelsText("top;center;bottom")),
                            &IGroupLayoutCell::GetInternalVAlign, &IGroupLayoutCell::SetInternalVAlign);
                      }) &&
         PublishParam(PropertyId(attributes, ".display"),
                      [&] {
                        // The flag is published as 0 or 1, in the order of the labels: false
                        // first, then true. The default is what the display attribute has just
                        // set.
                        return MakeLimitedCaptureValueWrapper(
                            c,
                            MakePropertyInfo("Display", kParamTypeBoolean, 0, 1, c->IsDisplayed() ? 1 : 0,
                                             NewLabelsText("false;true")),
                            &ILayoutCell::IsDisplayed, &ILayoutCell::SetDisplayed);
                      }) &&
         extent(".width", "Width", &Core::C2DSize::GetWidth, &Core::C2DSize::SetWidth, &ILayoutCell::SetFixedWidth) &&
         extent(".height", "Height", &Core::C2DSize::GetHeight, &Core::C2DSize::SetHeight,
                &ILayoutCell::SetFixedHeight) &&
         position(".h_position", "H Position", &Core::C2DPoint::GetX) &&
         position(".v_position", "V Position", &Core::C2DPoint::GetY) &&
         offset(".h_offset", "Horizontal Offset", &Core::C2DVector::GetX, &Core::C2DVector::SetX) &&
         offset(".v_offset", "Vertical Offset", &Core::C2DVector::GetY, &Core::C2DVector::SetY);
}

bool CSkinUIElementsHandler::ApplyGroupLayoutAttributes(Layout::CGroupLayoutCell& group,
                                                        const IConstNamedAttributes& attributes) {
  return ApplyGroupLayoutAttributes(group, group, attributes);
}

bool CSkinUIElementsHandler::ApplyGroupLayoutAttributes(Layout::CGroupLayoutCell& group, Layout::ILayoutCell& cell,
                                                        const IConstNamedAttributes& attributes) {
  // Passes the group a second time under its full type, which is what makes the shared method
  // publish layout type and spacing as well.
  return ApplyGroupCellAttributes(group, cell, attributes, &group);
}

bool CSkinUIElementsHandler::PublishLayoutTypeAndSpacing(Layout::CGroupLayoutCell& group,
                                                         const IConstNamedAttributes& attributes) {
  using Layout::CGroupLayoutCell;
  CGroupLayoutCell* g = &group;
  return PublishParam(PropertyId(attributes, ".layout_type"),
                      [&] {
                        // The labels are matched by position to the values 0 to 2, so their order
                        // has to follow the numbers of the layout type constants.
                        return MakeLimitedCaptureValueWrapper(
                            g,
                            MakePropertyInfo("Layout", kParamTypeInteger, 0, 2, g->GetLayoutType(),
                                             NewLabelsText("horizontal;vertical;stack")),
                            &CGroupLayoutCell::GetLayoutType, &CGroupLayoutCell::SetLayoutType);
                      }) &&
         PublishParam(PropertyId(attributes, ".spacing"), [&] {
           // The limits come from the skin when given: a maximum attribute of 20 alone gives -100
           // to 20. The default is the spacing the cell was constructed with.
           return MakeLimitedCaptureValueWrapper(
               g,
               MakePropertyInfo("Spacing", kParamTypeInteger, GetIntAttribute(attributes, W::kMinSpacing, -100),
                                GetIntAttribute(attributes, W::kMaxSpacing, 100), g->GetSpacing(),
                                NewWholeNumberText()),
               &CGroupLayoutCell::GetSpacing, &CGroupLayoutCell::SetSpacing);
         });
}

}  // namespace AppEngine
}  // namespace Pollux
