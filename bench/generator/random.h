#pragma once

#include <QtGlobal>

#include <random>
#include <vector>

// The generator's only source of chance. std::mt19937_64 yields the same numbers on every
// standard library; the distributions of <random> do not, so the few this generator needs
// are written out here: the same seed gives the same data everywhere.
class Random {
public:
    explicit Random(quint64 seed) : engine_(seed) {}

    quint64 next() { return engine_(); }

    // Uniform in [0, 1) with 53 random bits.
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    // Uniform in [0, n), unbiased (rejection of the incomplete last block). n > 0.
    quint64 below(quint64 n) {
        const quint64 limit = ~quint64(0) - (~quint64(0) % n);
        quint64 x = next();
        while (x >= limit)
            x = next();
        return x % n;
    }

    // Uniform in [low, high], both included.
    int between(int low, int high) {
        return low + static_cast<int>(below(static_cast<quint64>(high - low) + 1));
    }

    bool chance(double probability) { return unit() < probability; }

    template <typename T> const T& pick(const std::vector<T>& items) {
        return items[below(items.size())];
    }

private:
    std::mt19937_64 engine_;
};

// Picks indexes with given weights in O(log n).
class WeightedPick {
public:
    WeightedPick() = default;
    explicit WeightedPick(const std::vector<double>& weights) {
        cumulative_.reserve(weights.size());
        double sum = 0;
        for (double w : weights) {
            sum += w;
            cumulative_.push_back(sum);
        }
    }

    bool empty() const { return cumulative_.empty() || cumulative_.back() <= 0; }

    std::size_t operator()(Random& random) const {
        const double target = random.unit() * cumulative_.back();
        std::size_t low = 0, high = cumulative_.size() - 1;
        while (low < high) {
            const std::size_t mid = (low + high) / 2;
            if (cumulative_[mid] > target)
                high = mid;
            else
                low = mid + 1;
        }
        return low;
    }

private:
    std::vector<double> cumulative_;
};
