#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The eleven factory presets: named setups built into the product, each a list of
    parameter settings made on top of the parameters' defaults and four layout values. */
struct FactoryPreset
{
    /** A parameter id and a plain value in the parameter's own units (a choice's index,
        1 or 0 for a switch). */
    struct Setting
    {
        const char* id;
        float value;
    };

    const char* name;
    std::vector<Setting> settings;   // in the order they are made
    float uiFracSpec, uiFracScope, uiFracSg;
    int uiMeterW;
};

namespace FactoryPresets
{
    /** The presets in their fixed order, "Default" first (the order of the preset box,
        the preset menu and stepping). */
    const std::vector<FactoryPreset>& all();

    /** The preset whose name equals the given one exactly (letter case counts), or null. */
    const FactoryPreset* find (const juce::String& name);

    /** The layout values every application starts from: those of "Default". */
    const FactoryPreset& resetLayout();
}
