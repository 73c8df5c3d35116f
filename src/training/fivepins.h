#pragma once
// Five-pins points: what one attempt did to the five pins and the red ball, and the points it
// gives the player and the opponent, by the Italian rules or by a German Billard-Kegeln table.
// Plain values; the texts are German.
//
// The pins are numbered as on the table picture: pin 1 is the centre pin (the red cross), pins
// 2 to 5 stand around it. "The opponent's ball" is the ball the player's own ball plays on;
// pins it fells (or the red ball fells) score. A pin felled by the player's own ball is a foul.
#include <QString>
#include <array>
#include <optional>

namespace karomat {

// How a series counts its attempts.
enum class Counting {
    Makes,           // a make or a miss, the rate is makes over attempts
    FivePinsItalian, // points by the Italian five-pins rules, the figure is points per attempt
    FivePinsGerman,  // points by the German Billard-Kegeln table
};
// "Treffer", "Punkte (italienisch)", "Punkte (deutsch)"
QString countingName(Counting counting);
bool countsPoints(Counting counting);
// The number the log keeps for it (0, 1, 2), and back; nullopt for a number no Karomat wrote.
int countingCode(Counting counting);
std::optional<Counting> countingOfCode(int code);

enum class PinState {
    Standing,
    Felled,    // by the opponent's ball (or the red ball): scores
    FelledOwn, // by one's own ball: a foul
};
enum class RedBall {
    NotHit,
    ByOpponentBall,   // the opponent's ball hit the red ball
    ByOwnBallAfter,   // one's own ball hit it, after it had hit the opponent's ball
};

constexpr int PinCount = 5;
constexpr int CentrePin = 1;

// One attempt: the pins 1..5 (index 0 is pin 1) and the red ball.
struct PinShot {
    std::array<PinState, PinCount> pins{PinState::Standing, PinState::Standing, PinState::Standing,
                                        PinState::Standing, PinState::Standing};
    RedBall red = RedBall::NotHit;

    PinState pin(int number) const { return pins[size_t(number - 1)]; }
    void setPin(int number, PinState state) { pins[size_t(number - 1)] = state; }
    // Standing -> felled -> felled by one's own ball -> standing, as a click or key 1..5 does.
    void cyclePin(int number);
    // Not hit -> by the opponent's ball -> by one's own ball after -> not hit, as R does.
    void cycleRed();
    int felledCount() const;  // by either ball
    bool foul() const;        // a pin felled by one's own ball
    bool nothing() const;     // all standing and the red ball not hit
    bool operator==(const PinShot &) const = default;
};

// What the attempt gives.
struct FivePinsPoints {
    int own = 0;      // the player's points
    int opponent = 0; // given to the opponent by a foul
    bool operator==(const FivePinsPoints &) const = default;
};

// The points of an attempt; {0, 0} for Counting::Makes.
FivePinsPoints fivePinsPoints(const PinShot &shot, Counting counting);

// The log's short form of a shot: six characters, the pins 1..5 then the red ball, each '-'
// (standing, not hit), 'x' (felled / hit by the opponent's ball) or 'e' (one's own ball):
// "x-x--x". nullopt for any other text.
QString shotCode(const PinShot &shot);
std::optional<PinShot> shotOfCode(const QString &code);

// The attempt for the player: "Pin 1 und 3, Rot: 9 Punkte", "Fehler, eigener Ball: Pin 2 –
// 6 Punkte für den Gegner", "nichts gefallen: 0 Punkte".
QString shotText(const PinShot &shot, Counting counting);
// "1 Punkt", "10 Punkte"
QString pointsWord(int points);

} // namespace karomat
