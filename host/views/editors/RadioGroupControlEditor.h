// A control editor over a group of buttons: its sub-views, in order, stand
// for the control's steps, and the one of the current step is hilited. A
// click on a sub-view sets its step. With "EnableHighlight" in its
// description, the group draws a frame in the colour of the control's
// highlight while the control is highlighted.
#pragma once

#include "host/views/editors/ControlEditor.h"

#include <cstdint>

class CRadioGroupControlEditor : public CControlEditor {
 public:
  CRadioGroupControlEditor() = default;

  // Sets the step of the sub-view under the pointer (sub-views beyond the
  // control's steps are ignored) once, or while the button stays down for a
  // click that is not tracked; stops when the pointer leaves the group.
  void TrackMouse(EventRecord* event, bool noTracking) override;
  // The highlight frame when enabled; the frame's area is invalidated once
  // the highlight is gone. The buttons draw themselves.
  void DrawSelf(const Rect* rect) override;
  // Then its own list: texts only; "EnableHighlight" enables the frame.
  void ReadDescription(ViewDescriptionParser& parser) override;
  // Hilites the sub-view of the current step and un-hilites the one before;
  // a step without a sub-view hilites none.
  void ValueChanged() override;
  void InvalidateValue() override;
  // The centre of the current step's sub-view, else of the frame.
  void GetValuePoint(Point* point) override;

  // The sub-view at a position (0: the first); null when there is none.
  CPlugInView* GetSubViewAt(int32_t position) const;
  CPlugInView* GetHilitedView() const { return hilited_; }
  bool IsHighlightEnabled() const { return highlightEnabled_; }
  void SetHighlightEnabled(bool enabled) { highlightEnabled_ = enabled; }

  // The frame colour of a highlight colour code.
  static RGBColor GetHighlightFrameColor(int16_t code);

 private:
  CPlugInView* hilited_ = nullptr;  // a sub-view: the tree owns it
  bool highlightEnabled_ = false;
  bool highlightDrawn_ = false;
};

// A new editor of this class (the description keyword table makes its own).
CRadioGroupControlEditor* CreateRadioGroupControlEditor();
