// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Text outside Windows-1251 brought into it by the nearest letters, with the table written out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tomewise {

// Text brought into Windows-1251, the catalogue's encoding, by replacing each
// character it lacks with the nearest text it has:
//  - Latin letters with marks become their base letter (é → e, ü → u,
//    ł → l, ø → o, ş and ș → s), and the ligatures and special letters their
//    usual spelling (ß → ss, æ → ae, œ → oe, þ → th, ĳ → ij);
//  - Greek is transliterated letter by letter (α → a, β → v, θ → th, χ → ch,
//    ψ → ps, ω → o, ου → ou, the accented vowels as the plain ones);
//  - the Cyrillic letters of Kazakh, Tatar, Bashkir and others that
//    Windows-1251 lacks become the nearest Russian letter (ә → а, ғ → г,
//    қ → к, ң → н, ө → о, ү and ұ → у, һ → х, җ → ж), and ѐ, ѝ → е, и;
//  - combining marks are dropped (e + U+0301 → e), and so are zero-width
//    spaces and joiners; the other spaces become a plain space; hyphens and
//    the minus sign a hyphen-minus, primes an apostrophe or a double quote,
//    × → x, ÷ → /, ½ ¼ ¾ → 1/2 1/4 3/4.
// Everything Windows-1251 holds stays as it is (the curly quotes, «», —, №
// and every Russian letter among them). None when a character has neither
// a byte nor an entry (a Chinese character, say). `utf8` is valid UTF-8.
std::optional<std::string> TransliterateToCp1251(std::string_view utf8);

}  // namespace tomewise
