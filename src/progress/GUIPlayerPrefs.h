// Typed helpers over the preference store: booleans as 1/0 and dates as en-US text.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/DateTime.h"

namespace tavlo {

// Callers reach these helpers under two names, GUI::DevPackage::GUIPlayerPrefs and
// zGUI::DevPackage::GUIPlayerPrefs. Both name the one class below, so the two can never drift apart.
namespace GUI::DevPackage {

class GUIPlayerPrefs {
 public:
  // The culture dates are written and read in, whatever culture the rest of the game uses.
  static inline const std::string culture = "en-US";
  // Created on first use; the helpers are static, the instance is kept for callers that want one.
  static GUIPlayerPrefs& Instance();

  static bool HasKey(std::string_view key);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string defaultValue = "");
  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);

  // Stored as the integer 1 or 0. Reading is true only for a stored 1: any other number is false.
  static void SetBool(std::string_view key, bool value);
  static bool GetBool(std::string_view key, bool defaultValue = false);

  // Stored as "M/d/yyyy h:mm:ss AM". An absent or empty value gives `defaultValue`; text that does
  // not parse is logged and also gives `defaultValue`.
  static void SetDate(std::string_view key, const DateTime& value);
  static DateTime GetDate(std::string_view key, const DateTime& defaultValue);

 private:
  GUIPlayerPrefs() = default;
};

}  // namespace GUI::DevPackage

namespace zGUI::DevPackage {
using GUIPlayerPrefs = GUI::DevPackage::GUIPlayerPrefs;
}  // namespace zGUI::DevPackage

}  // namespace tavlo
