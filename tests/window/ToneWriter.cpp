// Writes an endless sine to standard output as interleaved stereo float32 samples, for
// pacat to play in the window tests:  ToneWriter FREQUENCY AMPLITUDE RATE | pacat --raw ...
// It ends when the reader goes away.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main (int argc, char** argv)
{
    const double frequency = argc > 1 ? std::atof (argv[1]) : 1000.0;
    const float amplitude = argc > 2 ? (float) std::atof (argv[2]) : 0.5f;
    const double rate = argc > 3 ? std::atof (argv[3]) : 48000.0;
    if (! (frequency > 0.0) || ! (rate > 0.0))
        return 2;

    std::vector<float> frames (2 * 480);
    double phase = 0.0;
    const double step = 2.0 * M_PI * frequency / rate;
    for (;;)
    {
        for (size_t i = 0; i < frames.size(); i += 2)
        {
            frames[i] = frames[i + 1] = amplitude * (float) std::sin (phase);
            phase = std::fmod (phase + step, 2.0 * M_PI);
        }
        if (std::fwrite (frames.data(), sizeof (float), frames.size(), stdout) != frames.size())
            return 0;
    }
}
