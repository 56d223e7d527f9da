// The layout readers of the bonus-word button and the flying letters.
#pragma once

namespace tavlo {

// Registers "BonusWordBtn" (bonusWordNumberText, self, coinAnimationDestination, selfTransform: element
// paths from the layout's root; coinPrefab, CircelPrefab: template resource paths;
// coinAnimationDuration) and "FlyBonusWordController" (wordText, wordTextRect: lists of element paths,
// one per letter slot).
void RegisterBonusWordLayoutComponents();

}  // namespace tavlo
