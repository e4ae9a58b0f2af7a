#pragma once

// Shared main for the benchmark programs. Benchmarks come in pairs named
// "<job>/ours" and "<job>/ref": our operation and a reference doing the same
// job in the same run. After the normal table, every pair is printed as
//   ratio <job>: ours takes X times the reference's time (reference speed / ours = Y)
// so that results are compared against the reference, never as raw timings.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace vmo_bench {

class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            std::string name = r.benchmark_name();
            // Timing options add their own suffix ("/manual_time", "/real_time", "/process_time").
            for (const char* suffix : {"/manual_time", "/real_time", "/process_time"}) {
                const std::string s(suffix);
                if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
                    name.erase(name.size() - s.size());
            }
            const double perIteration = r.GetAdjustedRealTime();
            auto slash = name.rfind("/ours");
            if (slash != std::string::npos && slash + 5 == name.size())
                m_ours[name.substr(0, slash)] = perIteration;
            slash = name.rfind("/ref");
            if (slash != std::string::npos && slash + 4 == name.size())
                m_ref[name.substr(0, slash)] = perIteration;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [job, ours] : m_ours) {
            auto it = m_ref.find(job);
            if (it == m_ref.end() || ours <= 0) continue;
            std::printf("ratio %-50s ours/ref time %.3f  (speed ratio ref-time/ours-time %.3f)\n",
                        job.c_str(), ours / it->second, it->second / ours);
        }
    }

  private:
    std::map<std::string, double> m_ours;
    std::map<std::string, double> m_ref;
};

} // namespace vmo_bench

#define VMO_BENCH_MAIN()                                                                                     \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        benchmark::Initialize(&argc, argv);                                                                  \
        vmo_bench::RatioReporter reporter;                                                                   \
        benchmark::RunSpecifiedBenchmarks(&reporter);                                                        \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
