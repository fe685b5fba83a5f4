// The skin number, its stepping rules and the start-up step that applies it.
#pragma once

#include <string>

#include "seam/keypad.h"

namespace keypad {

constexpr int kSkinCount = 33;

// "▼" goes up the ring 1, 2, 4, 6 .. 21, 23 .. 33; "▲" goes down it. Numbers
// outside 1..33 step by one until they come back into the ring.
int NextSkinNumber(int number);
int PreviousSkinNumber(int number);

// "皮肤" followed by the number: "皮肤28", "皮肤-4".
std::string SkinLabel(int number);

// Hands skin `number` to the engine, or nothing when there is no such skin.
void ApplySkin(Keypad& k, int number);

// Start-up: card/pifu (default 28) to the label, then to the engine.
void RestoreSkin(Keypad& k);

void OnNextSkin(Keypad& k);
void OnPreviousSkin(Keypad& k);

}  // namespace keypad
