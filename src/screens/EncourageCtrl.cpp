// The praise ribbon: counting quick finds, the praise texts per language and the cheer itself.
#include "screens/EncourageCtrl.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "screens/UIViewController.h"
#include "uikit/LayoutComponents.h"

namespace tavlo {

// One row per LanguageType, in its order. French has seven texts, every other language six.
const std::array<PraiseList, LanguageService::kLanguageCount> EncourageCtrl::ConArrs = {{
    /* EN */ {"GOOD!", "GREAT!", "BRAVO!", "EXCELLENT!", "AMAZING!", "UNBELIEVABLE!"},
    /* DE */ {"Hervorragend!", "Super!", "Großartig!", "Spitze!", "Prima!", "Weiter so!"},
    /* FR */ {"Super!", "Etonnant!", "Excellent!", "Bien!", "Yeah!", "Joli!", "Habile!"},
    /* ES */ {"ESTUPENDO!", "BRAVO!", "EXCELENTE!", "ASOMBROSO!", "BIEN HECHO!", "BUEN TRABAJO!"},
    /* IT */ {"Molto Bene!", "Ben Fatto!", "Stupefacente!", "Ottimo!", "Perfetto!", "Eccellente!"},
    /* NL */ {"PERFECT!", "EXCELLENT!", "FANTASTISCH!", "GEWELDIG!", "GOED GEDAAN!", "HEEL GOED!"},
    /* DA */ {"PERFEKT!", "FREMRAGENDE!", "FANTASTISK!", "SUPER!", "GODT GJORT!", "MEGET GODT!"},
    /* PT */ {"BOA!", "ÓTIMO!", "BRAVO!", "EXCELENTE!", "SURPREENDENTE!", "INACREDITÁVEL!"},
    /* PL */ {"Imponujące!", "Dobrze!", "Wybitnie!", "Dobra robota!", "Wspaniale!", "Niesamowite!"},
    /* SE */ {"Imponerande!", "Bra!", "Enastående!", "Bra gjort!", "Perfekt!", "Fantastiskt!"},
    /* CS */ {"Impozantní!", "Dobře!", "Vynikající!", "Výborně!", "Perfektní!", "Úžasné!"},
    /* HU */ {"Hatásos!", "Jó!", "Kiemelkedő!", "Szép munka!", "Szuper!", "Elképesztő!"},
    /* JP */ {"お見事!", "いいね!", "抜群!", "よくやった!", "パーフェクト!", "すごい!"},
    /* FI */ {"Vaikuttava!", "Hyvä!", "Erinomainen!", "Hyvin tehty!", "Täydellinen!", "Hämmästyttävä!"},
    /* NO */ {"Imponerende!", "Bra!", "Fremragende!", "Bra gjort!", "Perfekt!", "Fantastisk!"},
    /* RU */ {"Впечатляюще!", "Хорошо!", "Превосходно!", "Отлично сработано!", "Отлично!", "Удивительно!"},
    /* TH */ {"ดี!", "ยอดเยี่ยม!", "เก่งมาก!", "สุดยอด!", "น่าอัศจรรย์!", "ไม่น่าเชื่อ!"},
}};

// ConArr0 to ConArr16 are further names for the rows of ConArrs, bound by index, so moving a row
// in the table changes the texts each of them stands for.
const PraiseList& EncourageCtrl::ConArr0 = ConArrs[0];
const PraiseList& EncourageCtrl::ConArr1 = ConArrs[1];
const PraiseList& EncourageCtrl::ConArr2 = ConArrs[2];
const PraiseList& EncourageCtrl::ConArr3 = ConArrs[3];
const PraiseList& EncourageCtrl::ConArr4 = ConArrs[4];
const PraiseList& EncourageCtrl::ConArr5 = ConArrs[5];
const PraiseList& EncourageCtrl::ConArr6 = ConArrs[6];
const PraiseList& EncourageCtrl::ConArr7 = ConArrs[7];
const PraiseList& EncourageCtrl::ConArr8 = ConArrs[8];
const PraiseList& EncourageCtrl::ConArr9 = ConArrs[9];
const PraiseList& EncourageCtrl::ConArr10 = ConArrs[10];
const PraiseList& EncourageCtrl::ConArr11 = ConArrs[11];
const PraiseList& EncourageCtrl::ConArr12 = ConArrs[12];
const PraiseList& EncourageCtrl::ConArr13 = ConArrs[13];
const PraiseList& EncourageCtrl::ConArr14 = ConArrs[14];
const PraiseList& EncourageCtrl::ConArr15 = ConArrs[15];
const PraiseList& EncourageCtrl::ConArr16 = ConArrs[16];

const PraiseList& EncourageCtrl::PraiseFor(LanguageType language) {
  // A value outside the table falls back to row 0, the English texts. That covers a negative one
  // too, since the cast turns it into a huge index.
  const auto index = static_cast<size_t>(language);
  return index < ConArrs.size() ? ConArrs[index] : ConArrs[0];
}

void EncourageCtrl::Awake() {
  Instance = this;
  if (Text* text = EncourageText.Resolve(*this, "EncourageCtrl's \"EncourageText\""))
    TextRt = text->rectTransform();
  Listen(LanguageService::ChangeLanguageEvent.Subscribe([this] { PickLanguage(); }));
  // The event reports later changes, so the language already in force has to be picked here.
  PickLanguage();
}

void EncourageCtrl::PickLanguage() { EncourageStrs = PraiseFor(LanguageService::CurrentLanguage()); }

// Looks for three finds within Limit. lastTime_0 and lastTime_1 hold the two earlier finds, and 0
// marks an empty slot. Finds at 10, 12 and 15 s compare 15 - 10 = 5 with Limit: below it the
// praise plays, otherwise the window moves on to 12 and 15, and a find at 16 s is measured from
// 12.
void EncourageCtrl::CrossWordCount() {
  const float now = Time::time;
  if (lastTime_0 == 0) {
    lastTime_0 = now;
  } else if (lastTime_1 == 0) {
    lastTime_1 = now;
  } else if (now - lastTime_0 < Limit && !isPlaying) {
    Play();
    // Both slots are emptied, so the next praise needs three new finds.
    lastTime_0 = 0;
    lastTime_1 = 0;
  } else {
    // Also reached while a praise is playing: the find is not dropped but moves the window on, so
    // it can still count towards the next praise.
    lastTime_0 = lastTime_1;
    lastTime_1 = now;
  }
}

void EncourageCtrl::Play() {
  // Stays set until the ribbon's slide completes, and CrossWordCount starts no other praise
  // meanwhile.
  isPlaying = true;
  if (Text* text = EncourageText.Resolve(*this, "EncourageCtrl's \"EncourageText\"")) {
    // Awake leaves TextRt unset when it could not resolve the text, so it is taken here instead.
    if (!TextRt) TextRt = text->rectTransform();
    if (!EncourageStrs.empty())
      text->text =
          EncourageStrs[static_cast<size_t>(Random::Range(0, static_cast<int>(EncourageStrs.size())))];
    // Restores the full alpha, which the previous fade ran down to 0.
    text->color = Color::white();
    text->gameObject->SetActive(true);
    // A fade left over from an earlier praise would keep lowering the alpha and then hide the text
    // in the middle of this one.
    DOKill(text);
    WeakRef<Text> shown = text;
    // InExpo keeps the text almost opaque for most of the time and drops it near the end. The weak
    // reference covers a text destroyed before the fade is over.
    DOFade(text, 0, kShowSeconds)->SetEase(Ease::InExpo)->OnComplete([shown] {
      if (Text* t = shown.get()) t->gameObject->SetActive(false);
    });
  }
  // isBannerShown may be unset, and calling it then would fail, so an unset one counts as no
  // banner.
  const bool banner = UIViewController::isBannerShown && UIViewController::isBannerShown();
  TextAnchor = banner ? kBannerTextAnchor : kTextAnchor;
  RabbonAnchor = banner ? kBannerRibbonAnchor : kRibbonAnchor;
  if (TextRt) TextRt->anchoredPosition = TextAnchor;
  if (RectTransform* ribbon = Ribbon.Resolve(*this, "EncourageCtrl's \"Ribbon\"")) {
    ribbon->gameObject->SetActive(true);
    // The previous slide ended with x at the ribbon's own width, so the ribbon is put back to its
    // start before it slides again.
    ribbon->anchoredPosition = RabbonAnchor;
    DOKill(ribbon);
    WeakRef<EncourageCtrl> self = this;
    WeakRef<RectTransform> slid = ribbon;
    DOAnchorPosX(ribbon, ribbon->rect().width, kShowSeconds)->SetEase(Ease::Linear)->OnComplete([self, slid] {
      // The end of the slide, not of the text's fade, is what allows the next praise. Controller
      // and ribbon are held weakly and checked apart, as either may be gone by then.
      if (EncourageCtrl* c = self.get()) c->isPlaying = false;
      if (RectTransform* r = slid.get()) r->gameObject->SetActive(false);
    });
  } else {
    // Without a ribbon nothing would ever end the praise, and every later one would be refused.
    Debug::LogWarning("[EncourageCtrl] no ribbon: the praise shows without it");
    isPlaying = false;
  }
  if (!Firework.empty()) StartCoroutine(PlayFireworks());
}

Routine EncourageCtrl::PlayFireworks() {
  for (size_t i = 0; i < Firework.size(); ++i) {
    // The wait comes before each firework but the first, so three of them start at 0, 1 and 2
    // intervals. One that does not resolve still takes up its interval.
    if (i > 0) co_await WaitForSeconds(kFireworkInterval);
    if (ParticleSystem* firework = Firework[i].Resolve(*this, "EncourageCtrl's \"Firework\""))
      firework->Play();
  }
}

void RegisterEncourageLayoutComponents() {
  LayoutComponents::Register(
      "EncourageCtrl", [](SceneObject* element, const nlohmann::ordered_json& fields, LayoutContext& c) {
        // The component is added first and its references are filled from the layout's fields
        // afterwards; Play resolves them again when it needs them.
        auto* praise = element->AddComponent<EncourageCtrl>();
        praise->Ribbon = ElementRef<RectTransform>::Read(fields, "Ribbon", c);
        praise->EncourageText = ElementRef<Text>::Read(fields, "EncourageText", c);
        praise->Firework = ElementRef<ParticleSystem>::ReadList(fields, "Firework", c);
      });
}

}  // namespace tavlo
