// Per-series theme colours: the colour and text colour of the current series, and HTML colour texts.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Singleton.h"

namespace tavlo {

class WordSeries;

struct ColorUtils {
  // Eight hexadecimal digits RRGGBBAA (no "#"), each byte / 255. Anything else logs a warning and
  // gives white.
  static Color ParseHtml(const std::string& text);
  static bool TryParseHtml(const std::string& text, Color& out);
};

// Scene singleton. The first 48 series of the catalogue have theme colours by position; series of
// chapters after the tenth carry their own fill colour; a few chapters want dark text.
class ColorConfig : public SingleInstance<ColorConfig> {
 public:
  // After the catalogue: the dictionaries are built from it, and rebuilt after it on a language change.
  static constexpr int kExecutionOrder = -40;
  static constexpr std::array<int, 5> specialSeriesIndex = {2, 4, 16, 26, 34};
  static constexpr int kThemeCount = 48;
  // Chapters at positions up to this one take the theme table; later ones their own fill colour.
  static constexpr int kLastThemeChapter = 9;
  static constexpr const char* kDefaultThemeColor = "0cb0e6";
  static constexpr const char* kSpecialFontColorText = "162677ff";
  static const std::array<const char*, kThemeCount>& ThemeColorTexts();

  ColorConfig() { executionOrder = kExecutionOrder; }

  std::vector<int> specialSeriesList;
  Color specialYellowFontColor = Color::white();
  std::vector<std::string> sceneName;
  std::map<std::string, std::string> themeColorDic;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Names of the catalogue's series in chapter and series order (at most 48), each mapped to the
  // theme colour at its position; a repeated name keeps its first colour.
  void InitDictionary();

  Color currentSeriesColor();
  Color currentSeriesTextColor();
  bool textColorShouldBeDeepBlue() const;
  bool textColorShouldBeDeepBlueForSeries(const WordSeries* series) const;
  // The theme colour text of a series name; "0cb0e6" for a name outside the table.
  std::string getThemeColor(const std::string& name) const;

  // The colour a series shows, whichever series it is (level selection, series buttons).
  Color SeriesColor(const WordSeries& series) const;

 private:
  static const WordSeries* CurrentSeries();
  // The chapter position of a series; -1 when its chapter is unknown.
  static int ChapterPosition(const WordSeries& series);

  std::string colorSeriesName_;
  Color seriesColor_ = Color::white();
  bool hasSeriesColor_ = false;
  std::string textSeriesName_;
  Color textColor_ = Color::white();
  bool hasTextColor_ = false;
  Subscription languageSubscription_;
};

}  // namespace tavlo
