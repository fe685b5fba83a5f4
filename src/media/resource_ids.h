// Resource numbers shared by keypad.rc and the code that loads them.
#pragma once

#define IDI_KEYPAD 1
#define IDR_CLICK_WAV 200
#define IDR_SKIN_ENGINE 201
#define IDR_SKIN_BASE 300 /* skin n is IDR_SKIN_BASE + n, n = 1..33 */
