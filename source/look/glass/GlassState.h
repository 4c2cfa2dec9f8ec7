#pragma once

/** The interaction state that the glass pill painters draw. */
struct GlassState
{
    bool highlighted = false;   // the mouse is over the control
    bool down = false;          // the control is pressed
    bool enabled = true;
};
