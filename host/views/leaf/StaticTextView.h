// A text drawn justified in the view's frame, with in-place editing through
// a host text-edit record for classes that take the keyboard focus (this
// one does not).
#pragma once

#include "host/views/tree/CustomView.h"

#include <cstdint>

class CStaticTextView : public CCustomView {
 public:
  enum Justification : int16_t { kFlushLeft = -2, kFlushRight = -1, kDefaultJustification = 0, kCentered = 1 };
  // The text is drawn this far inside the frame.
  static constexpr int16_t kTextInset = 3;
  // What an edit hands back to the view's text.
  static constexpr int kMaxEditedLength = 254;

  CStaticTextView() = default;
  // An edit still open is disposed of.
  ~CStaticTextView() override;

  // Then its own list: texts (joined, at most 255 characters) and "left",
  // "right", "center" or "default" for the justification (the last wins).
  void ReadDescription(ViewDescriptionParser& parser) override;
  void DrawSelf(const Rect* rect) override;
  void GetForeColor(RGBColor* colour) override;
  bool WantsFocus() override { return false; }
  void TrackMouse(EventRecord* event, bool noTracking) override;
  void BeginEdit() override;
  void EndEdit(bool commit) override;
  void HandleKey(char key, bool* handled) override;
  void Idle(EventRecord* event) override;
  // Only the view's own flag; an open edit is redrawn.
  void Activate() override;
  void Deactivate() override;

  virtual int16_t GetTextFont() { return 3; }
  virtual int16_t GetTextSize() { return 9; }
  virtual int16_t GetTextStyle() { return 0; }
  // The rectangle an edit record takes in a visible rectangle.
  virtual void AdjustEditRect(Rect* rect);
  // The clipboard's text, at most 255 characters; empty without one.
  virtual void ReadClipboardText(StringPtr text);
  virtual void DrawText(const Rect* rect);
  // Text in a box at least one line high is wrapped by the host's text box.
  // A lower box draws what fits of its lines, from 2 pixels above its top:
  // each line ends after a carriage return or line feed, characters that do
  // not fit are dropped from its end and begin the next line.
  virtual void DrawTextLines(const unsigned char* text, int32_t length, const Rect& rect, int16_t justification);
  // A different text is stored and its frame redrawn by the parent.
  virtual void SetText(ConstStringPtr text);

  ConstStringPtr GetText() const { return text_; }
  int16_t GetJustification() const { return justification_; }
  TEHandle GetEditRecord() const { return edit_; }
  // A key went into the edit since it began (or since the last paste).
  bool WasTyped() const { return typed_ != 0; }

 private:
  // Draws one line in its rectangle; answers how many characters it took.
  int32_t DrawLine(const unsigned char* characters, int32_t count, const Rect& line, int16_t justification,
                   int16_t descent);
  void CloseEditRecord();

  int16_t typed_ = 0;
  TEHandle edit_ = nullptr;
  unsigned char text_[kLargeCountedStringSize] = {0};
  int16_t justification_ = kDefaultJustification;
  RGBColor savedFore_{0, 0, 0};
  RGBColor savedBack_{0, 0, 0};
};
