// Theme colours of the series: the table of the first 48, the special chapters, and the caches.
#include "board/ColorConfig.h"

#include <algorithm>

#include "content/ChapterData.h"
#include "content/LanguageService.h"
#include "content/WordLevel.h"
#include "platform/core/Log.h"
#include "progress/GameInfoHolder.h"

namespace tavlo {

namespace {
// Resolves which colour a word series and its text are drawn in. InitDictionary walks the
// catalogue once and pairs series names with the fixed table by position, and SeriesColor then
// picks between that pairing and the series' own fill colour according to chapter position. The
// two current-series getters cache their last result under the series name, so InitDictionary must
// drop both caches whenever it rebuilds the names. Awake has to run before the text colour is
// asked for, since it fills the special chapter list and parses the dark text colour.
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
}  // namespace

// Reads two hex digits per channel: "0cb0e6ff" gives 12, 176, 230 and 255. The output is written
// after all four bytes are read, so a failed parse leaves the caller's colour untouched.
bool ColorUtils::TryParseHtml(const std::string& text, Color& out) {
  if (text.size() != 8) return false;
  int bytes[4];
  for (int i = 0; i < 4; ++i) {
    const int hi = HexDigit(text[static_cast<size_t>(2 * i)]),
              lo = HexDigit(text[static_cast<size_t>(2 * i + 1)]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = hi * 16 + lo;
  }
  out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

Color ColorUtils::ParseHtml(const std::string& text) {
  Color c;
  if (TryParseHtml(text, c)) return c;
  Debug::LogWarning("[ColorUtils] not a colour (RRGGBBAA): \"" + text + "\"");
  return Color::white();
}

// The order is the data: entry k belongs to the k-th collected series, so inserting or moving an
// entry recolours the series behind it.
const std::array<const char*, ColorConfig::kThemeCount>& ColorConfig::ThemeColorTexts() {
  static const std::array<const char*, kThemeCount> kThemes = {
      "ca45e6", "f255be", "f24a82", "54c900", "19c20a", "0abf28", "0abf55", "09ba7f", "ffd51a", "ffdd1a",
      "ffe51f", "ffed21", "fff726", "d839e6", "ac39e6", "9039e6", "7b45e6", "6255f2", "f0dd0c", "f0e10c",
      "f2ea0c", "f2ee0c", "f5f50c", "f7b40c", "f5a70c", "f2960c", "f28b0c", "f2820a", "f26179", "f26191",
      "f261aa", "f261c2", "f25cd9", "13b370", "14bf94", "14bfb1", "15bdcc", "0cb0e6", "f22f2f", "f2502f",
      "f26924", "f27a24", "f28b24", "60bf00", "42b308", "09b325", "09b36c", "0abfa1"};
  return kThemes;
}

void ColorConfig::Awake() {
  Instance = this;
  specialSeriesList.assign(specialSeriesIndex.begin(), specialSeriesIndex.end());
  // Despite the field's name, "162677ff" is a dark blue: red 22, green 38, blue 119.
  specialYellowFontColor = ColorUtils::ParseHtml(kSpecialFontColorText);
}

// The catalogue is built when its own object starts, so the names are read here, and the language
// handler is added behind the catalogue's, which rebuilds it first.
void ColorConfig::Start() {
  InitDictionary();
  // The handler captures this, so the subscription is held in a member that OnDestroy resets.
  languageSubscription_ = LanguageService::ChangeLanguageEvent.Subscribe([this] { InitDictionary(); });
}

void ColorConfig::OnDestroy() {
  languageSubscription_.Reset();
  // Another object may have become the instance since; it must not be cleared by this one going
  // away.
  if (Instance == this) Instance = nullptr;
}

void ColorConfig::InitDictionary() {
  sceneName.clear();
  themeColorDic.clear();
  // A series of the old language may share a name with one of the new: nothing cached survives.
  hasSeriesColor_ = hasTextColor_ = false;
  if (ChapterData* data = ChapterData::Instance) {
    for (const auto& chapter : data->allChapters) {
      if (!chapter) continue;
      for (const auto& series : chapter->wordSeriesInChapter) {
        // This break leaves only the series loop; the same test below ends the chapter loop. Null
        // series are skipped without using up a table position.
        if (static_cast<int>(sceneName.size()) >= kThemeCount) break;
        if (series) sceneName.push_back(series->name);
      }
      if (static_cast<int>(sceneName.size()) >= kThemeCount) break;
    }
  }
  const auto& themes = ThemeColorTexts();
  // A repeated name still uses its position: for the names A, B, A, C, A keeps entry 0 and C gets
  // entry 3.
  for (size_t k = 0; k < sceneName.size() && k < themes.size(); ++k)
    themeColorDic.emplace(sceneName[k], themes[k]);
}

std::string ColorConfig::getThemeColor(const std::string& name) const {
  auto it = themeColorDic.find(name);
  return it == themeColorDic.end() ? kDefaultThemeColor : it->second;
}

// The -1 for an unknown chapter counts as an early one in SeriesColor, so such a series is looked
// up by name in the theme table.
int ColorConfig::ChapterPosition(const WordSeries& series) {
  std::shared_ptr<WordChapter> chapter = series.Chapter();
  return chapter ? chapter->indexOfAllChapter : -1;
}

const WordSeries* ColorConfig::CurrentSeries() {
  GameInfoHolder* holder = GameInfoHolder::Instance;
  return holder ? holder->currentSeries.get() : nullptr;
}

// Position 9 still reads the table and position 10 is the first to use fill_color. Both sources
// must be six digits, because the opaque alpha "ff" is appended before parsing.
Color ColorConfig::SeriesColor(const WordSeries& series) const {
  const std::string text =
      ChapterPosition(series) > kLastThemeChapter ? series.fill_color : getThemeColor(series.name);
  Color c;
  if (ColorUtils::TryParseHtml(text + "ff", c)) return c;
  Debug::LogWarning("[ColorConfig] series \"" + series.name + "\" has no usable colour (\"" + text +
                    "\"); the default theme colour is used");
  return ColorUtils::ParseHtml(std::string(kDefaultThemeColor) + "ff");
}

Color ColorConfig::currentSeriesColor() {
  const WordSeries* series = CurrentSeries();
  // The default is returned without being cached, so a series chosen later is computed normally.
  if (!series) return ColorUtils::ParseHtml(std::string(kDefaultThemeColor) + "ff");
  if (hasSeriesColor_ && colorSeriesName_ == series->name) return seriesColor_;
  seriesColor_ = SeriesColor(*series);
  colorSeriesName_ = series->name;
  hasSeriesColor_ = true;
  return seriesColor_;
}

bool ColorConfig::textColorShouldBeDeepBlueForSeries(const WordSeries* series) const {
  if (!series) return false;
  const int position = ChapterPosition(*series);
  // The list holds chapter positions, not series numbers: every series of the chapter at position
  // 4 matches, those at position 3 do not.
  return std::find(specialSeriesList.begin(), specialSeriesList.end(), position) != specialSeriesList.end();
}

bool ColorConfig::textColorShouldBeDeepBlue() const {
  return textColorShouldBeDeepBlueForSeries(CurrentSeries());
}

Color ColorConfig::currentSeriesTextColor() {
  const WordSeries* series = CurrentSeries();
  if (!series) return Color::white();
  if (hasTextColor_ && textSeriesName_ == series->name) return textColor_;
  textColor_ = textColorShouldBeDeepBlueForSeries(series) ? specialYellowFontColor : Color::white();
  textSeriesName_ = series->name;
  hasTextColor_ = true;
  return textColor_;
}

}  // namespace tavlo
