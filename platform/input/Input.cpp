/*
 * Forwards static input queries to one installed InputState through a plain pointer, and answers
 * with neutral values while there is none. The pointer is not owned, so whoever installs a state
 * must install nullptr or another state before destroying it.
 */
#include "platform/input/Input.h"

#include <stdexcept>
#include <string>

namespace platform {

namespace {
InputState* g_state = nullptr;  // non-owning; the runtime installs and clears it
}

void Input::install(InputState* state) { g_state = state; }
InputState* Input::installed() { return g_state; }

bool Input::getKey(KeyCode key) { return g_state != nullptr && g_state->getKey(key); }
bool Input::getKeyDown(KeyCode key) { return g_state != nullptr && g_state->getKeyDown(key); }
bool Input::getKeyUp(KeyCode key) { return g_state != nullptr && g_state->getKeyUp(key); }
bool Input::getMouseButton(int button) { return g_state != nullptr && g_state->getMouseButton(button); }
bool Input::getMouseButtonDown(int button) { return g_state != nullptr && g_state->getMouseButtonDown(button); }
bool Input::getMouseButtonUp(int button) { return g_state != nullptr && g_state->getMouseButtonUp(button); }
Vector3 Input::mousePosition() { return g_state != nullptr ? g_state->mousePosition() : Vector3::zero(); }
int Input::touchCount() { return g_state != nullptr ? g_state->touchCount() : 0; }

Touch Input::getTouch(int index) {
    // A touch has no neutral value to return, so this throws as an index out of range would. With
    // a state installed, the range check is left to InputState.
    if (g_state == nullptr) {
        throw std::out_of_range("Input.getTouch: index " + std::to_string(index) + " with no touches");
    }
    return g_state->getTouch(index);
}

std::string Input::inputString() { return g_state != nullptr ? g_state->inputString() : std::string(); }

}  // namespace platform
