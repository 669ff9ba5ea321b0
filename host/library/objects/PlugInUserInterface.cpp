/*
 * Refuses two reserved operations, yet clears their outputs first so the caller reads 0.
 */
#include "host/library/objects/PlugInUserInterface.h"

int32_t CPlugInUserInterface::Reserved02(int32_t, uint8_t* flag) {
  ClearFlag(flag);
  return kNotProvided;
}

int32_t CPlugInUserInterface::Reserved15(int32_t, uint8_t* flag, int32_t* value) {
  ClearFlag(flag);
  if (value != nullptr) *value = 0;
  return kNotProvided;
}
