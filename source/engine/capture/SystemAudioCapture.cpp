#include "engine/capture/SystemAudioCapture.h"

SystemAudioCapture::SystemAudioCapture (BlockCallback callback)
    : juce::Thread ("Kavelo System Audio"),
      onBlock (std::move (callback))
{
}

SystemAudioCapture::~SystemAudioCapture()
{
    stopThread (3000);
}

void SystemAudioCapture::run()
{
    while (! threadShouldExit())
        wait (500);
}
