// A control of a plug-in in the object model: its names, and the answers the
// object model fixes for it. It joins its plug-in's controls and registers
// with the host; the default control answers for a control that does not
// exist.
#pragma once

#include <cstdint>

#include "host/library/objects/PlugInNames.h"

class CPlugIn;

class CSNPlugInControl {
 public:
  static constexpr int32_t kNotProvided = -9007;

  // Joins the plug-in's controls, then registers (kind 6).
  explicit CSNPlugInControl(CPlugIn* plugIn);
  CSNPlugInControl(const CSNPlugInControl&) = delete;
  CSNPlugInControl& operator=(const CSNPlugInControl&) = delete;
  // Unregisters, then leaves its plug-in's controls.
  virtual ~CSNPlugInControl();

  virtual int32_t GetKind() const { return 3; }
  // Operations the object model reserves, with their fixed answers.
  virtual int32_t Reserved01() { return 0; }
  virtual int32_t Reserved02() { return 0; }
  virtual int32_t Reserved03(int32_t) { return kNotProvided; }
  virtual int32_t Reserved04(int32_t) { return kNotProvided; }
  virtual int32_t Reserved05(int32_t) { return kNotProvided; }
  virtual int32_t Reserved06(int32_t) { return kNotProvided; }
  virtual bool Reserved07() { return false; }
  virtual int32_t Reserved08(int32_t) { return kNotProvided; }
  virtual int32_t Reserved09() { return 0; }
  virtual int32_t Reserved10() { return 0; }
  virtual int32_t Reserved11() { return 0; }
  virtual int32_t Reserved12() { return 0; }
  // The longest of its names that fits the text.
  virtual int32_t GetName(CPlugInNameText* text);
  // The same for a value; 0 into the flag when given.
  virtual int32_t GetNameForValue(CPlugInNameText* text, int32_t value, uint8_t* flag);
  // "0" whatever the value.
  virtual int32_t GetValueText(int32_t value, CPlugInNameText* text);
  // Empties the text.
  virtual int32_t Reserved13(CPlugInNameText* text);
  virtual int32_t Reserved14() { return 1; }
  virtual int32_t Reserved15() { return 0; }
  // 0 into each output given.
  virtual int32_t Reserved16(uint8_t* flag, int32_t* value);
  virtual int32_t Reserved17(int32_t, int32_t) { return kNotProvided; }
  virtual int32_t Reserved18(int32_t) { return kNotProvided; }
  virtual int32_t Reserved19(int32_t, int32_t, int32_t) { return kNotProvided; }

  CPlugInNameList& GetNames() { return m_names; }
  CPlugIn* GetPlugIn() const { return m_plugIn; }

 private:
  friend class CPlugIn;
  // The plug-in is going first.
  void ForgetPlugIn() { m_plugIn = nullptr; }

  CPlugInNameList m_names;
  CPlugIn* m_plugIn;
};

// Answers -7300 where the control answers -9007 for one value, and for two.
class CDefaultPlugInControl : public CSNPlugInControl {
 public:
  static constexpr int32_t kNoControl = -7300;

  using CSNPlugInControl::CSNPlugInControl;
  int32_t Reserved03(int32_t) override { return kNoControl; }
  int32_t Reserved04(int32_t) override { return kNoControl; }
  int32_t Reserved05(int32_t) override { return kNoControl; }
  int32_t Reserved06(int32_t) override { return kNoControl; }
  int32_t Reserved08(int32_t) override { return kNoControl; }
  int32_t Reserved17(int32_t, int32_t) override { return kNoControl; }
};
