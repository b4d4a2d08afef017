// The thread stage of the colour reduction (ColorReducer owns one per reduction): given the
// k-means centres, every centre takes a different thread of the catalogue, the nearest free one,
// heaviest centre first; then, until nothing changes, every distinct colour goes to the chosen
// thread nearest to it (CIEDE2000) and every thread is swapped for a free one near its colours'
// mean when that lowers their total CIEDE2000. A thread that loses all its colours moves to the
// colour it serves best among those served worst, which then stays with it, so the pattern keeps
// the colours asked. Done a unit at a time, each Step returning its cost in nanoseconds of a
// desktop machine. Works on the reducer's samples in place: their clusters become the threads.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "studio/CieLab.h"

class ThreadChooser {
public:
    // The cost of one CIEDE2000 on a desktop machine, in nanoseconds (measured on a busy one).
    static constexpr long long DELTA_E_COST = 130;

    // A distinct colour of the picture.
    struct Sample {
        CieLab lab;
        CieLab eye;          // where k-means sees it (the reducer's business)
        double weight = 0;   // how many cells have this colour
        size_t cluster = 0;  // its centre, then its slot (the slot's thread: SlotThreads)
    };
    // A thread the palette may use.
    struct Thread {
        CieLab lab;
        Color colour;
        std::string number;
    };

    // `samples`, `centres` and `catalogue` (not empty, at least as many threads as centres)
    // outlive the chooser. `reassign` false: each centre keeps its samples (few colours).
    ThreadChooser(std::vector<Sample>& _samples, const std::vector<CieLab>& _centres,
                  const std::vector<Thread>& _catalogue, bool _reassign);

    // Does one unit of work; what it cost.
    long long Step();
    bool Done() const { return _phase == Phase::Done; }
    // Each slot's thread (an index into the catalogue), one slot per centre.
    const std::vector<size_t>& SlotThreads() const { return _slotThread; }

private:
    static constexpr size_t NONE = std::numeric_limits<size_t>::max();
    enum class Phase {
        Choose,    // each centre takes the nearest free thread
        Reassign,  // every colour to its nearest thread
        Settle,    // the threads' colours; a thread left without any moves
        Improve,   // each thread swapped for a free one where that lowers its colours' error
        Done
    };

    long long Choose();
    long long Reassign();
    long long Settle();
    long long Improve();
    long long Samples() const {
        return static_cast<long long>(std::max<size_t>(_samples.size(), 1));
    }

    std::vector<Sample>& _samples;
    const std::vector<CieLab>& _centres;
    const std::vector<Thread>& _catalogue;
    const bool _reassign;
    Phase _phase = Phase::Choose;
    size_t _next = 0;  // where a phase done in slices or units goes on
    int _round = 0;
    std::vector<size_t> _slotThread;  // each palette slot's thread in `catalogue`
    std::vector<char> _taken;         // per thread: some slot has it
    std::vector<double> _cost;        // each sample's ΔE00 to its slot's thread
    std::vector<char> _pinned;        // per sample: moved to a thread no sample chose; stays
    std::vector<char> _changed;       // per slot: its thread changed since the last reassignment
    bool _fullPass = true;            // the next reassignment looks at every slot
    bool _anyChange = false;          // some thread changed in this round
    bool _relocating = false;         // Settle moved a thread without cells
    std::vector<std::vector<size_t>> _members;  // each slot's samples
    std::vector<CieLab> _means;                 // each slot's cells' mean
    // Improve's place within a slot: 0 before its candidates, then the candidate tried next.
    size_t _trial = 0;
    std::vector<std::pair<double, size_t>> _candidates;  // ΔE00 to the mean, thread
    size_t _bestThread = NONE;
    double _bestCost = 0;
};
