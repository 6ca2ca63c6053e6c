// The library's public API: graphs with ids of the caller's choosing, trees
// judged by Boost's max flow, queries against path minima, options and
// errors, cancellation, and builds on two threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <random>
#include <thread>

#include "lib/driver/draws.h"
#include "sunder/sunder.h"
#include "oracle_edges.h"
#include "verify/certificate.h"
#include "verify/oracle.h"

namespace {

using sunder::Capacity;
using sunder::NodeId;

// Every pair of nodes: the tree's value equals Boost's max flow, and the
// sides of minCut are a cut of that capacity that separates the pair.
void expectGomoryHu(const sunder::Graph &g, const sunder::CutTree &t) {
  ASSERT_EQ(t.nodeCount(), g.nodeCount());
  oracle::MaxFlow flow(g.nodeCount(), oracleEdges(g));
  for (int32_t u = 0; u < g.nodeCount(); u++) {
    for (int32_t v = u + 1; v < g.nodeCount(); v++) {
      NodeId a = g.idOf(u), b = g.idOf(v);
      Capacity want = flow.maxFlow(u, v);
      ASSERT_EQ(t.minCutValue(a, b), want) << a << " " << b;
      sunder::Cut cut = t.minCut(a, b);
      ASSERT_EQ(cut.value, want);
      std::vector<bool> inSide(g.nodeCount(), false);
      for (NodeId x : cut.side) inSide[g.indexOf(x)] = true;
      ASSERT_TRUE(inSide[u]);
      ASSERT_FALSE(inSide[v]);
      ASSERT_EQ(cut.side.size() + cut.otherSide.size(), static_cast<size_t>(g.nodeCount()));
      ASSERT_EQ(oracle::cutCapacity(oracleEdges(g), inSide), want);
    }
  }
}

sunder::Graph randomGraph(std::mt19937_64 &rng, int n, int m, const std::vector<NodeId> &ids) {
  sunder::Graph g;
  for (int k = 0; k < n; k++) g.addNode(ids[k]);
  std::uniform_int_distribution<int> end(0, n - 1);
  std::uniform_int_distribution<Capacity> cap(0, 20);
  for (int k = 0; k < m; k++) g.addEdge(ids[end(rng)], ids[end(rng)], cap(rng));
  return g;
}

TEST(LibraryApi, IdsOfTheCallersChoosingOnEveryEngine) {
  std::mt19937_64 rng(20261208);
  // Sparse and huge ids, zero and negative ones among them.
  std::vector<NodeId> ids{0, -7, INT64_MAX, INT64_MIN, 1000000000000LL, 3, 42, 99, 5, 8, 13, 21};
  for (int round = 0; round < 4; round++) {
    sunder::Graph g = randomGraph(rng, static_cast<int>(ids.size()), 30, ids);
    for (sunder::Engine engine : sunder::allEngines()) {
      for (int threads : {1, 2}) {
        sunder::BuildOptions options;
        options.engine = engine;
        options.threads = threads;
        sunder::CutTree t = sunder::buildCutTree(g, options);
        SCOPED_TRACE(sunder::engineName(engine));
        expectGomoryHu(g, t);
        EXPECT_EQ(t.root(), ids[0]);
      }
    }
  }
}

TEST(LibraryApi, GraphOfNNodesAndTheSmallestGraphs) {
  sunder::Graph none;
  EXPECT_EQ(sunder::buildCutTree(none).nodeCount(), 0);
  sunder::Graph one(1);
  sunder::CutTree t1 = sunder::buildCutTree(one);
  EXPECT_EQ(t1.nodeCount(), 1);
  EXPECT_TRUE(t1.edges().empty());
  EXPECT_THROW(t1.globalMinCut(), sunder::Error);
  // Four nodes, two components joined by nothing: their cut is 0.
  sunder::Graph g(4);
  g.addEdge(0, 1, 5);
  g.addEdge(2, 3, 7);
  g.addEdge(3, 3, 100);  // a self loop crosses no cut
  sunder::CutTree t = sunder::buildCutTree(g);
  EXPECT_EQ(t.minCutValue(0, 1), 5);
  EXPECT_EQ(t.minCutValue(2, 3), 7);
  EXPECT_EQ(t.minCutValue(1, 2), 0);
  sunder::Cut global = t.globalMinCut();
  EXPECT_EQ(global.value, 0);
  EXPECT_EQ(global.side.size(), 2u);
}

TEST(LibraryApi, ErrorsCarryTheirMessage) {
  sunder::Graph g;
  EXPECT_THROW(g.addEdge(1, 2, -1), sunder::Error);
  EXPECT_THROW(sunder::Graph(-1), sunder::Error);
  g.addEdge(1, 2, 3);
  EXPECT_THROW(g.indexOf(3), sunder::Error);
  try {
    sunder::engineFromName("fastest");
    FAIL();
  } catch (const sunder::Error &e) {
    EXPECT_STREQ(e.what(),
                 "unknown engine 'fastest' (engines: push-relabel, push-relabel-global, "
                 "shortest-paths, search-trees, gomory-hu, auto)");
  }
  sunder::BuildOptions bad;
  bad.threads = -1;
  EXPECT_THROW(sunder::buildCutTree(g, bad), sunder::Error);
  sunder::BuildOptions stalled;
  stalled.runUpdateFactor = 0;
  try {
    sunder::buildCutTree(g, stalled);
    FAIL();
  } catch (const sunder::Error &e) {
    EXPECT_STREQ(e.what(), "the run update factor must be greater than 0");
  }
  sunder::CutTree t = sunder::buildCutTree(g);
  EXPECT_THROW(t.minCutValue(1, 1), sunder::Error);
  EXPECT_THROW(t.minCut(1, 5), sunder::Error);
  EXPECT_THROW(t.parent(t.root()), sunder::Error);
  EXPECT_THROW(sunder::CutTree({1, 2}, {-1, 5}, {0, 1}), sunder::Error);
  EXPECT_THROW(sunder::CutTree({1, 2, 3}, {-1, 2, 1}, {0, 1, 1}), sunder::Error);  // a cycle
}

TEST(LibraryApi, ProgressCountsEveryCutAndCancelStopsTheBuild) {
  std::mt19937_64 rng(7);
  std::vector<NodeId> ids(60);
  for (int k = 0; k < 60; k++) ids[k] = k;
  sunder::Graph g = randomGraph(rng, 60, 200, ids);
  for (int threads : {1, 2}) {
    sunder::BuildOptions options;
    options.engine = sunder::Engine::PushRelabel;
    options.threads = threads;
    // Progress counts the cuts that need a flow: at most n - 1, fewer when
    // bridges and components need none.
    std::vector<int64_t> seen;
    int64_t total = -1;
    options.progress = [&seen, &total](int64_t done, int64_t all) {
      if (total < 0) total = all;
      EXPECT_EQ(all, total);
      seen.push_back(done);
    };
    sunder::buildCutTree(g, options);
    ASSERT_GT(total, 40);
    ASSERT_LE(total, 59);
    ASSERT_EQ(static_cast<int64_t>(seen.size()), total);
    for (size_t k = 0; k < seen.size(); k++) EXPECT_EQ(seen[k], static_cast<int64_t>(k) + 1);
    options.decompose = false;
    seen.clear();
    total = -1;
    sunder::buildCutTree(g, options);
    EXPECT_EQ(total, 59);
    EXPECT_EQ(seen.size(), 59u);

    int asked = 0;
    options.progress = nullptr;
    options.cancel = [&asked] { return ++asked > 10; };
    EXPECT_THROW(sunder::buildCutTree(g, options), sunder::Cancelled);
    EXPECT_EQ(asked, 11);
  }
}

// A ring over nodes from ... from + n - 1 of `g`, and chords between random
// pairs of them until the ring and its chords add `edges` edges; every
// `heavy`-th chord weighs 2 (0: every edge weighs 1).
void addRingWithChords(sunder::Graph &g, int from, int n, int64_t edges, std::mt19937_64 &rng,
                       int heavy = 0) {
  for (int k = 0; k < n; k++) g.addEdge(from + k, from + (k + 1) % n, 1);
  std::uniform_int_distribution<int> node(0, n - 1);
  for (int64_t added = n; added < edges;) {
    int u = node(rng), v = node(rng);
    if (u == v) continue;
    g.addEdge(from + u, from + v, heavy > 0 && (added - n) % heavy == 0 ? 2 : 1);
    added++;
  }
}

// A graph that splits: a random block of 400 nodes, a ring of 80 with
// chords hanging off it by a bridge, and 15 triangles (the dense solver's)
// on its nodes; unit capacities, so that the packed trees prove nodes.
sunder::Graph splitGraph(std::mt19937_64 &rng) {
  sunder::Graph g(510);
  std::uniform_int_distribution<int> core(0, 399);
  for (int k = 0; k < 2400; k++) g.addEdge(core(rng), core(rng));
  for (int k = 0; k < 80; k++) g.addEdge(400 + k, 400 + (k + 1) % 80);
  for (int k = 0; k < 80; k += 4) g.addEdge(400 + k, 400 + (k + 37) % 80);
  g.addEdge(7, 400);
  for (int x = 480; x < 510; x += 2) {
    int c = core(rng);
    g.addEdge(c, x);
    g.addEdge(x, x + 1);
    g.addEdge(x + 1, c);
  }
  return g;
}

// What a build reported: the cuts, and right after each call the work,
// on one total that the work only grows to; and the cuts of the same
// build with progress alone.
struct Reported {
  std::vector<int64_t> plainCuts, cuts, work;
  int64_t workTotal = -1;
  int unanswered = 0;

  sunder::CutTree build(const sunder::Graph &g, sunder::BuildOptions options) {
    options.progress = [this](int64_t done, int64_t) { plainCuts.push_back(done); };
    sunder::CutTree plain = sunder::buildCutTree(g, options);
    options.progress = [this](int64_t done, int64_t) {
      EXPECT_EQ(unanswered, 0);
      unanswered++;
      cuts.push_back(done);
    };
    options.progressWork = [this](int64_t done, int64_t total) {
      EXPECT_EQ(unanswered, 1);
      unanswered = 0;
      if (workTotal < 0) workTotal = total;
      EXPECT_EQ(total, workTotal);
      EXPECT_GE(done, work.empty() ? 0 : work.back());
      work.push_back(done);
    };
    sunder::CutTree t = sunder::buildCutTree(g, options);
    EXPECT_EQ(cuts, plainCuts);
    EXPECT_EQ(work.size(), cuts.size());
    EXPECT_GT(workTotal, 0);
    EXPECT_EQ(work.empty() ? -1 : work.back(), workTotal);
    std::vector<sunder::TreeEdge> a = t.edges(), b = plain.edges();
    EXPECT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size() && k < b.size(); k++) {
      EXPECT_EQ(a[k].child, b[k].child);
      EXPECT_EQ(a[k].parent, b[k].parent);
      EXPECT_EQ(a[k].weight, b[k].weight);
    }
    return t;
  }
};

// progressWork follows every progress call, with one total over the build
// and work that only grows to it, weighing the cuts unevenly; the cuts
// reported and the tree are those of a build without it.
TEST(LibraryApi, ProgressWorkFollowsEveryCutAndKeepsItsTotal) {
  std::mt19937_64 rng(5);
  std::vector<NodeId> ids(300);
  for (int k = 0; k < 300; k++) ids[k] = k;
  for (const sunder::Graph &g : {splitGraph(rng), randomGraph(rng, 300, 3000, ids)}) {
    for (int threads : {1, 2}) {
      sunder::BuildOptions options;
      options.threads = threads;
      Reported r;
      r.build(g, options);
      const std::vector<int64_t> &cuts = r.cuts, &work = r.work;
      ASSERT_EQ(work.size(), cuts.size());
      int64_t least = INT64_MAX, most = 0;
      for (size_t k = 1; k < work.size(); k++) {
        int64_t step = (work[k] - work[k - 1]) / std::max<int64_t>(cuts[k] - cuts[k - 1], 1);
        if (step > 0) least = std::min(least, step);
        most = std::max(most, step);
      }
      EXPECT_GT(most, 2 * least);
    }
  }
}

// A graph of 100,000 edges that does not split (a ring of 20,000 nodes and
// random chords) reports its setup before the first cut: progress with no
// cut done, each followed by more work, on the total the cuts then reach.
// The setup is about half of such a build on two threads (price 10^6: 45 %
// of its time), the cuts a third of it at least.
// The calls are the same without progressWork, and so is the tree.
TEST(LibraryApi, ProgressWorkCountsTheSetupOfALargeGraph) {
  const int n = 20000;
  std::mt19937_64 rng(8);
  sunder::Graph g(n);
  addRingWithChords(g, 0, n, 100000, rng);
  sunder::BuildOptions options;
  options.threads = 2;
  Reported r;
  r.build(g, options);
  const std::vector<int64_t> &cuts = r.cuts, &work = r.work;
  int64_t workTotal = r.workTotal;
  ASSERT_EQ(work.size(), cuts.size());
  size_t setup = 0;
  while (setup < cuts.size() && cuts[setup] == 0) setup++;
  ASSERT_GE(setup, 3u);
  ASSERT_LT(setup, cuts.size());
  EXPECT_GT(work[0], 0);
  EXPECT_GT(work[setup - 1], work[0]);
  EXPECT_GT(work[setup], work[setup - 1]);
  EXPECT_LT(work[setup], workTotal / 3 * 2);
  EXPECT_EQ(cuts.back(), n - 1);
}

// A graph of 10^5 edges or more and 2^16 nodes or more, no node of fewer
// than two edges: on two threads the hub's compact graph is made while the
// blocks are searched for, and kept where the graph is one block (a ring
// with chords), dropped where it is not (two such rings that share a node). Either way, and for
// a graph the build takes over, the tree, the engine and the arc looks are
// those of one thread.
TEST(LibraryApi, TheHubMadeWhileTheBlocksAreSearchedForChangesNothing) {
  std::mt19937_64 rng(12);
  sunder::Graph one(70000), two(70001);
  addRingWithChords(one, 0, 70000, 140000, rng, 7);
  addRingWithChords(two, 0, 35001, 70000, rng, 7);
  addRingWithChords(two, 35000, 35001, 70000, rng, 7);  // node 35000 is in both
  for (const sunder::Graph *g : {&one, &two}) {
    sunder::BuildOptions options;
    options.threads = 1;
    sunder::CutTree alone = sunder::buildCutTree(*g, options);
    options.threads = 2;
    sunder::CutTree shared = sunder::buildCutTree(*g, options);
    sunder::CutTree owned = sunder::buildCutTree(sunder::Graph(*g), options);
    for (const sunder::CutTree *t : {&shared, &owned}) {
      EXPECT_EQ(t->parents(), alone.parents()) << g->nodeCount();
      EXPECT_EQ(t->weights(), alone.weights()) << g->nodeCount();
      EXPECT_EQ(t->stats().engine, alone.stats().engine) << g->nodeCount();
      EXPECT_EQ(t->stats().scans, alone.stats().scans) << g->nodeCount();
    }
  }
}

// Two builds at once in one process give what each gives alone.
TEST(LibraryApi, TwoBuildsOnTwoThreadsEqualEachAlone) {
  std::mt19937_64 rng(11);
  std::vector<NodeId> ids(300);
  for (int k = 0; k < 300; k++) ids[k] = 1000 + 3 * k;
  sunder::Graph a = randomGraph(rng, 300, 1500, ids), b = randomGraph(rng, 300, 900, ids);
  for (sunder::Engine engine : {sunder::Engine::PushRelabel, sunder::Engine::Auto}) {
    sunder::BuildOptions options;
    options.engine = engine;
    sunder::CutTree aloneA = sunder::buildCutTree(a, options), aloneB = sunder::buildCutTree(b, options);
    sunder::CutTree bothA, bothB;
    std::thread first([&] { bothA = sunder::buildCutTree(a, options); });
    std::thread second([&] { bothB = sunder::buildCutTree(b, options); });
    first.join();
    second.join();
    EXPECT_EQ(bothA.parents(), aloneA.parents());
    EXPECT_EQ(bothA.weights(), aloneA.weights());
    EXPECT_EQ(bothB.parents(), aloneB.parents());
    EXPECT_EQ(bothB.weights(), aloneB.weights());
  }
}

// Queries on a random tree of 100,000 nodes against the minimum on the path:
// every node's value from 24 random nodes, by the verification library's
// walk of the tree, and a million random queries by id and by index that
// add up alike.
TEST(LibraryApi, MillionQueriesEqualPathMinima) {
  const int32_t n = 100000;
  std::mt19937_64 rng(5);
  std::vector<NodeId> ids(n);
  std::vector<int32_t> parent(n, -1);
  std::vector<Capacity> weight(n, 0);
  for (int32_t k = 0; k < n; k++) ids[k] = 7 * static_cast<NodeId>(k) + 1;
  for (int32_t k = 1; k < n; k++) {
    // Mostly long paths, with some branching: deep trees test the chains.
    parent[k] = rng() % 8 == 0 ? static_cast<int32_t>(rng() % k) : k - 1;
    weight[k] = static_cast<Capacity>(rng() % 1000);
  }
  sunder::CutTree t(ids, parent, weight);
  const oracle::RootedTree rooted = rootedTree(parent, weight);
  std::uniform_int_distribution<int32_t> pick(0, n - 1);
  for (int source = 0; source < 24; source++) {
    int32_t u = pick(rng);
    std::vector<int64_t> lightest = oracle::lightestFrom(rooted, u);
    for (int32_t v = 0; v < n; v++) {
      if (v == u) continue;
      ASSERT_EQ(t.minCutValueAt(u, v), lightest[v]) << u << " " << v;
    }
  }
  std::vector<std::pair<int32_t, int32_t>> queries;
  for (int q = 0; q < 1000000; q++) {
    int32_t u = pick(rng), v = pick(rng);
    if (u != v) queries.emplace_back(u, v);
  }
  Capacity byId = 0, byIndex = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto [u, v] : queries) byId += t.minCutValue(ids[u], ids[v]);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  start = std::chrono::steady_clock::now();
  for (auto [u, v] : queries) byIndex += t.minCutValueAt(u, v);
  double indexSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("million_queries_by_index_seconds", std::to_string(indexSeconds));
  EXPECT_EQ(byId, byIndex);
  EXPECT_GT(byId, 0);
  RecordProperty("million_queries_seconds", std::to_string(seconds));
}

}  // namespace

namespace {

// The builds' own generator draws what the C library's rand() draws after
// srand(seed), so every build takes the sources in sunder's order while
// leaving the process's rand() alone.
TEST(LibraryDraws, SameAsTheCLibraryGenerator) {
  for (unsigned seed : {1u, 0u, 7u, 2147483647u}) {
    sunder::detail::LibraryRandom mine(seed);
    srand(seed);
    for (int k = 0; k < 2000; k++) ASSERT_EQ(mine.next(), rand()) << "seed " << seed << " draw " << k;
  }
}

}  // namespace

namespace {

// Every combination of the switches, on the engines they change, gives the
// cut values of Boost's max flow for every pair: on graphs with bridges,
// pendant paths, components and many nodes whose degree equals the two
// lightest edges of their block (unit capacities on a cycle with chords).
TEST(LibrarySwitches, EveryCombinationGivesTheSameCuts) {
  std::mt19937_64 rng(99);
  for (int round = 0; round < 6; round++) {
    const int n = 24 + static_cast<int>(rng() % 20);
    sunder::Graph g(n);
    const int core = n - 8;
    for (int k = 0; k < core; k++) g.addEdge(k, (k + 1) % core, round % 2 ? 1 : 1 + rng() % 3);
    for (int k = 0; k < core / 3; k++) g.addEdge(rng() % core, rng() % core, 1 + rng() % 2);
    for (int k = core; k < n - 2; k++) g.addEdge(k, k == core ? rng() % core : k - 1, 1 + rng() % 4);
    g.addEdge(n - 2, n - 1, 3);  // a component of its own
    for (sunder::Engine engine : {sunder::Engine::ShortestPaths, sunder::Engine::SearchTrees, sunder::Engine::Auto}) {
      for (int mask = 0; mask < 64; mask++) {
        sunder::BuildOptions options;
        options.engine = engine;
        options.threads = 1 + mask % 2;
        options.decompose = mask & 1;
        options.provenCuts = mask & 2;
        options.degreeBound = mask & 4;
        options.localReset = mask & 8;
        options.treePacking = mask & 16;
        options.steering = mask & 32;
        SCOPED_TRACE(std::string(sunder::engineName(engine)) + " switches " + std::to_string(mask));
        expectGomoryHu(g, sunder::buildCutTree(g, options));
      }
    }
  }
}

}  // namespace

// Every engine is read by its name and by its former one, and named by the
// current one.
TEST(LibraryApi, EnginesAreReadByTheirNamesAndTheirFormerOnes) {
  using sunder::Engine;
  const std::pair<Engine, const char *> current[] = {
      {Engine::PushRelabel, "push-relabel"},    {Engine::PushRelabelGlobal, "push-relabel-global"},
      {Engine::ShortestPaths, "shortest-paths"}, {Engine::SearchTrees, "search-trees"},
      {Engine::GomoryHu, "gomory-hu"},          {Engine::Auto, "auto"}};
  for (const auto &[engine, name] : current) {
    EXPECT_EQ(sunder::engineFromName(name), engine) << name;
    EXPECT_STREQ(sunder::engineName(engine), name);
  }
  const std::pair<Engine, const char *> former[] = {{Engine::PushRelabel, "exact"},
                                                    {Engine::PushRelabelGlobal, "relabel"},
                                                    {Engine::ShortestPaths, "paths"},
                                                    {Engine::SearchTrees, "trees"}};
  for (const auto &[engine, name] : former) EXPECT_EQ(sunder::engineFromName(name), engine) << name;
  EXPECT_EQ(sunder::allEngines().size(), std::size(current));
}

// The report names the counters of the engine that counted: GomoryHu's are
// those of its flows' engine. Its lines keep the solver's layout.
TEST(LibraryApi, ReportShowsTheCountingEnginesCounters) {
  sunder::Graph g;
  for (int v = 0; v < 12; v++) {
    g.addEdge(v, (v + 1) % 12, 1 + v % 3);
    g.addEdge(v, (v + 5) % 12, 2);
  }
  sunder::BuildOptions o;
  o.threads = 1;
  o.engine = sunder::Engine::GomoryHu;
  const std::pair<sunder::Engine, std::string> flows[] = {
      {sunder::Engine::PushRelabelGlobal, "relabels pushes"},
      {sunder::Engine::ShortestPaths, "phases augmentations"},
      {sunder::Engine::SearchTrees, "augmentations adoptions"}};
  for (const auto &[engine, names] : flows) {
    o.gomoryHuFlows = engine;
    const sunder::BuildStats s = sunder::buildCutTree(g, o).stats();
    sunder::ReportCounters c = sunder::reportCounters(s);
    EXPECT_EQ(c.names, names);
    EXPECT_GT(c.first, 0) << names;
    EXPECT_GT(c.second, 0) << names;
    std::string report = sunder::solverReport(12, 24, s);
    EXPECT_EQ(report.rfind("c nodes:             12    arcs:              24\n"
                           "AverageNodes = 12.000000\nAverageEdges = 24.000000\n"
                           "Hao-Orlin comp. = 0\n",
                           0),
              0u)
        << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 12) << report;
    EXPECT_NE(report.find("\nc relabels:  " + std::string(10 - std::to_string(c.first).size(), ' ') +
                          std::to_string(c.first) + "    pushes:"),
              std::string::npos)
        << report;
  }
}

// BuildStats::seconds is the wall time of the whole build, the search for
// blocks included, which takes a few per cent of it on a sparse random graph
// of one block (4 % at 50,000 nodes, where it was left out before): the
// median of three builds reports 98.5 % of the time the call took at least.
TEST(LibraryApi, SecondsCoverTheWholeBuild) {
  const int n = 50000;
  std::mt19937_64 rng(3);
  sunder::Graph g(n);
  addRingWithChords(g, 0, n, 3 * n, rng);
  sunder::BuildOptions options;
  options.threads = 1;
  std::vector<double> shares;
  for (int k = 0; k < 3; k++) {
    auto start = std::chrono::steady_clock::now();
    sunder::CutTree t = sunder::buildCutTree(g, options);
    double call = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LE(t.stats().seconds, call);
    shares.push_back(t.stats().seconds / call);
  }
  std::sort(shares.begin(), shares.end());
  EXPECT_GE(shares[1], 0.985);
}
