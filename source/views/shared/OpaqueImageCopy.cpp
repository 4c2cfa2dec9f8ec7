/*
 * Copies an image's rows straight into the software renderer's target when its state allows, and
 * otherwise hands the image to the ordinary draw call. copyInto makes all its checks before it
 * writes the first byte, so a false result means the target is untouched and the fallback draws
 * the image just once.
 */
#include "views/shared/OpaqueImageCopy.h"

#include <cstring>

namespace
{
    using SavedState = juce::RenderingHelpers::SoftwareRendererSavedState;
    using RectangleClip = juce::RenderingHelpers::ClipRegions<SavedState>::RectangleListRegion;

    /** Reaches the software renderer's current state (its target image, clip, transform
        and fill), which the renderer keeps for its subclasses. */
    struct RendererState : juce::LowLevelGraphicsSoftwareRenderer
    {
        static SavedState& of (juce::LowLevelGraphicsSoftwareRenderer& renderer)
        {
            // The protected member can be named through the subclass, and the resulting pointer
            // works on the base object, so the renderer is not cast to RendererState.
            auto stackMember = &RendererState::stack;
            return *(renderer.*stackMember);
        }
    };

    bool copyInto (juce::Graphics& g, const juce::Image& image, int x, int y)
    {
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
        if (renderer == nullptr)
            return false;

        auto& state = RendererState::of (*renderer);
        if (state.clip == nullptr || ! state.transform.isOnlyTranslated || state.fillType.colour.getAlpha() != 0xff)
            return false;

        const auto* clip = dynamic_cast<const RectangleClip*> (state.clip.get());
        const auto format = image.getFormat();
        if (clip == nullptr || ! state.image.isValid() || state.image.getFormat() != format
             || (format != juce::Image::ARGB && format != juce::Image::RGB))
            return false;

        // The clip and the target are in the target image's pixels, so the renderer's offset is
        // added first.
        const juce::Rectangle<int> placed (x + state.transform.offset.x, y + state.transform.offset.y,
                                           image.getWidth(), image.getHeight());
        const auto target = placed.getIntersection (state.image.getBounds());
        // An image wholly outside the target needs no drawing, which counts as done.
        if (target.isEmpty())
            return true;

        const juce::Image::BitmapData from (image, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (state.image, juce::Image::BitmapData::readWrite);
        if (from.pixelStride != to.pixelStride)
            return false;

        for (auto area : clip->clip)
        {
            area = area.getIntersection (target);
            if (area.isEmpty())
                continue;

            const auto bytes = (size_t) (area.getWidth() * to.pixelStride);
            // Subtracting the placed corner gives the source pixel: with the image placed at x =
            // 15 and a clip starting at 20, copying begins at source column 5.
            for (int row = area.getY(); row < area.getBottom(); ++row)
                std::memcpy (to.getPixelPointer (area.getX(), row),
                             from.getPixelPointer (area.getX() - placed.getX(), row - placed.getY()), bytes);
        }
        return true;
    }
}

bool drawOpaqueImageAt (juce::Graphics& g, const juce::Image& image, int x, int y)
{
    if (! image.isValid())
        return false;

    if (copyInto (g, image, x, y))
        return true;

    g.drawImageAt (image, x, y);
    return false;
}
