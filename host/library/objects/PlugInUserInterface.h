// The user interface of a plug-in in the object model, with the answers the
// object model fixes for it; the default one answers for a plug-in that has
// none. It does not register with the host.
#pragma once

#include <cstdint>

class CPlugIn;

class CPlugInUserInterface {
 public:
  static constexpr int32_t kNotProvided = -9007;

  explicit CPlugInUserInterface(CPlugIn* plugIn) : m_plugIn(plugIn) {}
  CPlugInUserInterface(const CPlugInUserInterface&) = delete;
  CPlugInUserInterface& operator=(const CPlugInUserInterface&) = delete;
  virtual ~CPlugInUserInterface() = default;

  // Operations the object model reserves, with their fixed answers; outputs
  // given get 0.
  virtual int32_t Reserved01(int32_t) { return kNotProvided; }
  virtual int32_t Reserved02(int32_t, uint8_t* flag);
  virtual int32_t Reserved03(int32_t) { return kNotProvided; }
  virtual int32_t Reserved04(int32_t, int32_t) { return 0; }
  virtual int32_t Reserved05(int32_t) { return kNotProvided; }
  virtual int32_t Reserved06(int32_t) { return kNotProvided; }
  virtual int32_t Reserved07(int32_t) { return kNotProvided; }
  virtual int32_t Reserved08(int32_t) { return kNotProvided; }
  virtual int32_t Reserved09() { return kNotProvided; }
  virtual int32_t Reserved10() { return kNotProvided; }
  virtual int32_t Reserved11(int32_t, int32_t) { return kNotProvided; }
  virtual int32_t Reserved12(int32_t, int32_t, int32_t, int32_t) { return kNotProvided; }
  virtual bool Reserved13(int32_t, int32_t) { return false; }
  virtual void Reserved14() {}
  virtual int32_t Reserved15(int32_t, uint8_t* flag, int32_t* value);
  virtual int32_t Reserved16(int32_t, int32_t, int32_t) { return kNotProvided; }

  CPlugIn* GetPlugIn() const { return m_plugIn; }

 protected:
  // 0 into the flag when given.
  static void ClearFlag(uint8_t* flag) {
    if (flag != nullptr) *flag = 0;
  }

 private:
  CPlugIn* m_plugIn;
};

// Answers -7026 where the user interface answers -9007, up to the first
// operation of two values that does.
class CDefaultPlugInUserInterface : public CPlugInUserInterface {
 public:
  static constexpr int32_t kNoUserInterface = -7026;

  using CPlugInUserInterface::CPlugInUserInterface;
  int32_t Reserved01(int32_t) override { return kNoUserInterface; }
  int32_t Reserved02(int32_t, uint8_t* flag) override {
    ClearFlag(flag);
    return kNoUserInterface;
  }
  int32_t Reserved03(int32_t) override { return kNoUserInterface; }
  int32_t Reserved05(int32_t) override { return kNoUserInterface; }
  int32_t Reserved06(int32_t) override { return kNoUserInterface; }
  int32_t Reserved07(int32_t) override { return kNoUserInterface; }
  int32_t Reserved08(int32_t) override { return kNoUserInterface; }
  int32_t Reserved09() override { return kNoUserInterface; }
  int32_t Reserved10() override { return kNoUserInterface; }
};
