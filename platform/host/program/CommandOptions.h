// Reading the host program's command lines: an option's value, numbers, and
// the options that choose a render's input.
#pragma once

#include "platform/host/program/AudioFiles.h"

#include <cstddef>
#include <string>
#include <vector>

// Takes the value of the option at arguments[at], moving `at` on to it;
// false with a reason when the option is the last argument.
bool TakeOptionValue(const std::vector<std::string>& arguments, size_t& at, std::string& into, std::string& error);
// The number an option's value gives; false for text that is not wholly a
// number.
bool ParseOptionNumber(const std::string& text, double& number);
// Takes --signal, --seconds or --rate at arguments[at] (and its value, moving
// `at` on): 1 taken, 0 not one of them, -1 bad usage with a reason. A
// length must lie above 0 and up to `longestSeconds`.
int TakeRenderInputOption(const std::vector<std::string>& arguments, size_t& at, RenderInputChoice& choice,
                          double longestSeconds, std::string& error);
