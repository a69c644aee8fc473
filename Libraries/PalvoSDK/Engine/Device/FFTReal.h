#pragma once

#include <cstdint>
#include <vector>

namespace ffft
{

//==============================================================================
/**
    The forward Fourier transform of N real samples, N a power of two fixed for the object's life.

    The result is packed in N values: output[k] is the real part of X[k] for k = 0 .. N/2 (output[0]
    the sum of the samples, output[N/2] their alternating sum), and output[N/2 + k] is minus the
    imaginary part of X[k] for k = 1 .. N/2 - 1, with X[k] = sum over t of x[t] e^(-2 pi i k t / N).

    Construction builds every table the transform reads (bit reversal, twiddle cosines up to pass 12,
    numBits - 12 oscillators for the passes above it), so transform() allocates nothing. One object serves one
    thread at a time: transform() uses a work buffer of the object.
*/
template <class DataType>
class FFTReal
{
public:
    /** A transform of length samples. The length must be a power of two from 1 to 2^30; any other
        length is a caller's mistake (asserted), and the object then works on the largest power of
        two below it (at least 1), which getLength() tells. */
    explicit FFTReal (long length);
    virtual ~FFTReal();

    FFTReal (const FFTReal&) = delete;
    FFTReal& operator= (const FFTReal&) = delete;

    /** The forward transform of getLength() values of input into getLength() values of output,
        packed as the class describes. input is not modified; the two must not overlap. */
    void transform (DataType* output, const DataType* input);

    /** The number of real samples N. */
    long getLength() const noexcept     { return length; }

private:
    /** The twiddles of one pass above pass 12, in place of a cosine table that would grow with the
        length: rotations restarted at every block. Four lanes turn together, at the angles a, 2a,
        3a and 4a of the pass's step a = pi / 2^p, each advancing by 4a, so that four coefficients
        get their twiddles at once and the chain of roundings is a quarter as long. The step's
        cosine is held as its distance from 1: so small an angle has a cosine that rounds to 1, and
        a rotation by (1, sine) would grow the position by a part in 10^4 over a pass. */
    struct Oscillator
    {
        static constexpr int lanes = 4;

        DataType stepOneMinusCosine = 0, stepSine = 0;
        DataType startCosine[lanes] = {}, startSine[lanes] = {};
        DataType positionCosine[lanes] = {}, positionSine[lanes] = {};

        void setStep (double angle) noexcept;
        void restart() noexcept;
        void step() noexcept;
    };

    static constexpr int lastTablePass = 12;

    long length;
    int numBits;
    std::vector<std::int32_t> bitReverseTable;
    std::vector<DataType> cosineTable;
    std::vector<DataType> workBuffer;
    std::vector<Oscillator> oscillators;

    void transformPassesZeroToTwo (DataType* destination, const DataType* input) const noexcept;
    void combineHalves (int pass, DataType* destination, const DataType* source) noexcept;
};

extern template class FFTReal<float>;

} // namespace ffft
