#include "studio/ThreadChooser.h"

#include <algorithm>
#include <numeric>

#include "studio/Ciede2000.h"
#include "studio/ColorReducer.h"

namespace {

// How many samples a reassignment takes at a time.
constexpr size_t SLICE = 2048;
// How many of the worst-served colours are tried for a thread left without cells.
constexpr size_t RELOCATION_TRIES = 16;

}  // namespace

ThreadChooser::ThreadChooser(std::vector<Sample>& samples, const std::vector<CieLab>& centres,
                             const std::vector<Thread>& catalogue, bool reassign)
    : _samples(samples), _centres(centres), _catalogue(catalogue), _reassign(reassign) {}

long long ThreadChooser::Step() {
    switch (_phase) {
        case Phase::Choose:
            return Choose();
        case Phase::Reassign:
            return Reassign();
        case Phase::Settle:
            return Settle();
        case Phase::Improve:
            return Improve();
        case Phase::Done:
            return 0;
    }
    return 0;
}

// Each centre, the heaviest first, takes the free thread nearest to it; one centre a unit.
long long ThreadChooser::Choose() {
    if (_next == 0) {
        _slotThread.assign(_centres.size(), NONE);
        _taken.assign(_catalogue.size(), 0);
    }
    std::vector<double> weights(_centres.size(), 0.0);
    for (const Sample& sample : _samples) {
        weights[sample.cluster] += sample.weight;
    }
    std::vector<size_t> order(_centres.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t p, size_t q) { return weights[p] > weights[q]; });
    const size_t slot = order[_next];
    size_t best = NONE;
    double bestDistance = std::numeric_limits<double>::max();
    for (size_t t = 0; t < _catalogue.size(); ++t) {
        if (_taken[t]) {
            continue;
        }
        const double d = Ciede2000::Difference(_centres[slot], _catalogue[t].lab);
        if (d < bestDistance) {
            bestDistance = d;
            best = t;
        }
    }
    _slotThread[slot] = best;
    _taken[best] = 1;
    ++_next;
    if (_next >= _centres.size()) {
        _next = 0;
        _cost.assign(_samples.size(), std::numeric_limits<double>::max());
        _pinned.assign(_samples.size(), 0);
        _changed.assign(_centres.size(), 1);
        _fullPass = true;
        _round = 0;
        // Few colours keep the colour each centre stands for: nothing is reassigned.
        _phase = _reassign ? Phase::Reassign : Phase::Done;
    }
    return static_cast<long long>(_catalogue.size()) * DELTA_E_COST;
}

// Every sample to the thread that looks nearest; after the first pass only the threads that
// changed are looked at, beside the sample's own when that stayed.
long long ThreadChooser::Reassign() {
    const size_t end = std::min(_samples.size(), _next + SLICE / 16);
    long long evaluated = 0;
    for (; _next < end; ++_next) {
        Sample& sample = _samples[_next];
        if (_pinned[_next]) {
            continue;  // holds a thread that would otherwise have no cell
        }
        const bool full = _fullPass || _changed[sample.cluster];
        double best = full ? std::numeric_limits<double>::max() : _cost[_next];
        size_t bestSlot = sample.cluster;
        for (size_t slot = 0; slot < _slotThread.size(); ++slot) {
            if (!full && !_changed[slot]) {
                continue;
            }
            const double d = Ciede2000::Difference(sample.lab, _catalogue[_slotThread[slot]].lab);
            ++evaluated;
            if (d < best) {
                best = d;
                bestSlot = slot;
            }
        }
        sample.cluster = bestSlot;
        _cost[_next] = best;
    }
    if (_next >= _samples.size()) {
        _next = 0;
        _fullPass = false;
        _phase = Phase::Settle;
    }
    return evaluated * DELTA_E_COST + static_cast<long long>(SLICE / 16) * 10;
}

// Gathers each thread's samples and their mean. A thread no sample chose moves to the
// sample that costs most where it is, so the pattern keeps the colours asked.
long long ThreadChooser::Settle() {
    _members.assign(_slotThread.size(), {});
    for (size_t s = 0; s < _samples.size(); ++s) {
        _members[_samples[s].cluster].push_back(s);
    }
    if (!_relocating) {
        std::fill(_changed.begin(), _changed.end(), 0);
    }
    // One thread without cells moves a unit; once none is left, the colours go again.
    for (size_t slot = 0; slot < _slotThread.size(); ++slot) {
        if (!_members[slot].empty()) {
            continue;
        }
        // The colours served worst are the candidates; the one that loses least (by its
        // cells) on the nearest free thread moves, so a large flat area never does.
        std::vector<std::pair<double, size_t>> worstFirst;
        for (size_t s = 0; s < _samples.size(); ++s) {
            if (!_pinned[s] && _members[_samples[s].cluster].size() > 1) {
                worstFirst.emplace_back(-_cost[s], s);
            }
        }
        if (worstFirst.empty()) {
            break;  // fewer colours than threads: cannot happen past Convert
        }
        const size_t tries = std::min<size_t>(worstFirst.size(), RELOCATION_TRIES);
        std::partial_sort(worstFirst.begin(),
                          worstFirst.begin() + static_cast<std::ptrdiff_t>(tries),
                          worstFirst.end());
        size_t worst = NONE;
        size_t best = NONE;
        double bestDistance = 0;
        double bestGain = -std::numeric_limits<double>::max();
        for (size_t i = 0; i < tries; ++i) {
            const size_t s = worstFirst[i].second;
            size_t thread = NONE;
            double distance = std::numeric_limits<double>::max();
            for (size_t t = 0; t < _catalogue.size(); ++t) {
                if (_taken[t]) {
                    continue;
                }
                const double d = Ciede2000::Difference(_samples[s].lab, _catalogue[t].lab);
                if (d < distance) {
                    distance = d;
                    thread = t;
                }
            }
            const double gain = _samples[s].weight * (_cost[s] - distance);
            if (gain > bestGain) {
                bestGain = gain;
                worst = s;
                best = thread;
                bestDistance = distance;
            }
        }
        _taken[_slotThread[slot]] = 0;
        _slotThread[slot] = best;
        _taken[best] = 1;
        std::vector<size_t>& from = _members[_samples[worst].cluster];
        from.erase(std::find(from.begin(), from.end(), worst));
        _members[slot].push_back(worst);
        _samples[worst].cluster = slot;
        _cost[worst] = bestDistance;
        _pinned[worst] = 1;
        _changed[slot] = 1;
        _relocating = true;
        return static_cast<long long>(_samples.size() * 4) +
               static_cast<long long>(RELOCATION_TRIES * _catalogue.size()) * DELTA_E_COST;
    }
    if (_relocating) {
        _relocating = false;
        _phase = Phase::Reassign;
        return Samples() * 4;
    }
    if (_round >= ColorReducer::MAX_THREAD_ROUNDS || (_round > 0 && !_anyChange)) {
        _phase = Phase::Done;
        return Samples() * 4;
    }
    _means.assign(_slotThread.size(), CieLab{});
    for (size_t slot = 0; slot < _slotThread.size(); ++slot) {
        double w = 0;
        CieLab sum;
        for (size_t s : _members[slot]) {
            sum.L += _samples[s].lab.L * _samples[s].weight;
            sum.a += _samples[s].lab.a * _samples[s].weight;
            sum.b += _samples[s].lab.b * _samples[s].weight;
            w += _samples[s].weight;
        }
        _means[slot] = {sum.L / w, sum.a / w, sum.b / w};
    }
    _anyChange = false;
    _next = 0;
    _phase = Phase::Improve;
    return Samples() * 4;
}

// The free threads nearest to a thread's cells' mean are tried in its place, one a unit,
// and the one with the least total ΔE00 over its cells is kept.
long long ThreadChooser::Improve() {
    const size_t slot = _next;
    const std::vector<size_t>& cells = _members[slot];
    if (_trial == 0) {
        // The free threads nearest to the mean, nearest first.
        _candidates.clear();
        for (size_t t = 0; t < _catalogue.size(); ++t) {
            if (!_taken[t]) {
                _candidates.emplace_back(Ciede2000::Difference(_means[slot], _catalogue[t].lab), t);
            }
        }
        const size_t tries = std::min<size_t>(_candidates.size(), ColorReducer::CANDIDATE_THREADS);
        std::partial_sort(_candidates.begin(),
                          _candidates.begin() + static_cast<std::ptrdiff_t>(tries),
                          _candidates.end());
        _candidates.resize(tries);
        _bestThread = _slotThread[slot];
        _bestCost = 0;
        for (size_t s : cells) {
            _bestCost += _samples[s].weight * _cost[s];
        }
        _trial = 1;
        return static_cast<long long>(_catalogue.size()) * DELTA_E_COST;
    }
    if (_trial <= _candidates.size()) {
        // One candidate a unit: its total over the thread's cells, given up once it is no
        // better than the best so far.
        const size_t thread = _candidates[_trial - 1].second;
        const CieLab& lab = _catalogue[thread].lab;
        double total = 0;
        long long evaluated = 0;
        for (size_t s : cells) {
            total += _samples[s].weight * Ciede2000::Difference(_samples[s].lab, lab);
            ++evaluated;
            if (total >= _bestCost) {
                break;
            }
        }
        // A clear gain only, so rounding never swaps two threads back and forth.
        if (total < _bestCost - 1e-9 * std::max(1.0, _bestCost)) {
            _bestCost = total;
            _bestThread = thread;
        }
        ++_trial;
        return evaluated * DELTA_E_COST;
    }
    long long spent = 0;
    if (_bestThread != _slotThread[slot]) {
        _taken[_slotThread[slot]] = 0;
        _taken[_bestThread] = 1;
        _slotThread[slot] = _bestThread;
        _changed[slot] = 1;
        _anyChange = true;
        for (size_t s : cells) {
            _cost[s] = Ciede2000::Difference(_samples[s].lab, _catalogue[_bestThread].lab);
        }
        spent = static_cast<long long>(cells.size()) * DELTA_E_COST;
    }
    _trial = 0;
    ++_next;
    if (_next >= _slotThread.size()) {
        _next = 0;
        ++_round;
        _phase = Phase::Reassign;
    }
    return spent;
}
