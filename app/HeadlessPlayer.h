#pragma once

namespace platform {
class Runtime;
}

namespace tovanest {

// The player of a run without a window, who plays as a person would, through the touches and
// keys of the input layer (HeadlessFinger): every press a tap on the centre of the button it sees,
// every move a drag, every back the Escape key, text typed into a tapped field; one gesture at a
// time, deciding again once the screen has answered. Nobody can press the login window's play
// button, so it is pressed as soon as it shows; on a level waiting for a move the finger drags the
// hint the level shows onto its neighbour; a tutorial that shows is followed step by step (its
// target tapped, its cells swapped), and one whose step takes no answer is skipped with an error;
// on the win screen it presses the way home, and a lost level's out-of-moves offer is declined and
// its retry screen's start pressed (with the developer's auto-lose switch it loses on purpose: a
// spin of the step wheel, a give-up, retries until the hearts are gone, then home, each answer
// logged as "Headless: ..."). Every change of screen state is logged ("Screen state: MapState"),
// so a run shows where it got to. Once a run, on the first visit home with room 2 open, it looks
// round the home screen before the next level: the settings page's sound switch, language and
// contact windows, the nickname window when the achievement-point button shows, and room 1 seen
// again through the build screen's room list. With a scripted store it buys the battle-pass ticket
// from the shop page's pass row and the endless purchase chain's paid step after its free one;
// with a scripted ad kit it watches the daily video; the developer panel's buttons a developer
// file names ("PanelPresses") are pressed back home, the level treasure claimed and the
// first-day gift bought in the windows they open. A window run has a player of its own: there it
// only logs.
class HeadlessPlayer {
public:
    HeadlessPlayer() = delete;

    // Watches the runtime's frames from now on; presses and plays only when `play`.
    static void Install(platform::Runtime& runtime, bool play = true);
};

}  // namespace tovanest
