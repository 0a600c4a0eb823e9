// Native diagrams built byte by byte whose diagram object, page and nodes
// carry the method layer's items, for the version checks and conversions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/store/native_file_fixtures.h"

namespace versions_fixtures {

using store::fixtures::Current;
using store::fixtures::Gen;

struct Item {
  int tag;
  std::vector<uint8_t> data;
};

inline std::vector<uint8_t> Word(int v) {
  return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF)};
}
inline std::vector<uint8_t> Long(int64_t v) {
  std::vector<uint8_t> out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
  return out;
}
inline std::vector<uint8_t> Text(const std::string& s) {
  std::vector<uint8_t> out(s.begin(), s.end());
  out.push_back(0);
  return out;
}

// An attribute list: tag, 32-bit length, data, padded to even.
inline std::vector<uint8_t> ItemList(const std::vector<Item>& items) {
  Gen g;
  for (const Item& item : items) {
    g.i16(item.tag);
    g.i32(static_cast<int64_t>(item.data.size()));
    g.b.insert(g.b.end(), item.data.begin(), item.data.end());
    if (item.data.size() & 1) g.u8(0);
  }
  return g.b;
}

// A node of a page: a box of method code `code` with its items and text.
struct Node {
  int code = 0;
  std::vector<Item> items;
  std::string text;
};

struct Page {
  std::vector<Item> items;
  std::vector<Node> nodes;
};

// The first page's id and the id of its node i; the ids of later pages.
constexpr int kFirstPage = 7;
inline int PageId(size_t k) { return k == 0 ? kFirstPage : 100 + 50 * static_cast<int>(k); }
inline int NodeId(size_t page, size_t i) {
  return (page == 0 ? 20 : PageId(page) + 10) + static_cast<int>(i);
}

// A version-35 diagram: root 1 {holder 2, diagram 3, copy 4, undo 5}; the
// pages under the diagram object, the first 7 {head 8, nodes 9, connectors
// 10, regions 11} with nodes 20, 21 ..., page k at 100 + 50k with its heads
// after it and its nodes from 10 further on.
inline std::vector<uint8_t> MethodDiagram(const std::vector<Item>& diagramItems,
                                          const std::vector<Page>& pages) {
  Gen g;
  g.text("RLPCDG35  ");
  g.i16(35);
  g.i32(1000);
  store::fixtures::SettingsBlock(g, 35);
  g.i32(0);  // no font table
  store::fixtures::ColourTable(g);
  g.i32(0);  // no printer block
  auto withItems = [](store::fixtures::Rec r, const std::vector<uint8_t>& list) {
    if (!list.empty())
      r.f(16, 4, store::ObjectFlag::USERDATA).f(24, 4, static_cast<int64_t>(list.size()));
    return r;
  };
  auto obj = [&](int id, const store::fixtures::Rec& r) {
    g.i32(id);
    r.put(g);
  };
  const std::vector<uint8_t> diagramList = ItemList(diagramItems);
  obj(1, Current(2, 0, 0, 0));
  obj(2, Current(0, 3, 1, 0));
  obj(3, withItems(Current(pages.empty() ? 0 : kFirstPage, 4, 1, 1), diagramList));
  g.b.insert(g.b.end(), diagramList.begin(), diagramList.end());
  for (size_t k = 0; k < pages.size(); ++k) {
    const int page = PageId(k);
    const int heads = k == 0 ? 8 : page + 1;
    const int next = k + 1 < pages.size() ? PageId(k + 1) : 0;
    const std::vector<uint8_t> pageList = ItemList(pages[k].items);
    obj(page, withItems(Current(heads, next, 3, 2).f(104, 2, static_cast<int64_t>(k + 1)).f(92, 4, 1),
                        pageList));
    g.u8(2);
    g.text("P" + std::to_string(k + 1));
    g.b.insert(g.b.end(), pageList.begin(), pageList.end());
    const std::vector<Node>& nodes = pages[k].nodes;
    obj(heads, Current(0, heads + 1, page, 0));
    obj(heads + 1, Current(nodes.empty() ? 0 : NodeId(k, 0), heads + 2, page, 0));
    for (size_t i = 0; i < nodes.size(); ++i) {
      const std::vector<uint8_t> list = ItemList(nodes[i].items);
      const int id = NodeId(k, i);
      const int nextNode = i + 1 < nodes.size() ? id + 1 : 0;
      obj(id, withItems(Current(0, nextNode, heads + 1, 4)
                            .f(20, 4, nodes[i].code)
                            .f(28, 4, (100 + 150 * static_cast<int64_t>(i)) << 13).f(32, 4, 200 << 13)
                            .f(36, 4, 60 << 13).f(40, 4, 100 << 13)
                            .f(44, 2, 1).f(48, 4, 1).f(52, 4, 4 << 13)
                            .f(60, 4, nodes[i].text.empty() ? 0 : 1)
                            .f(64, 4, (100 + 150 * static_cast<int64_t>(i)) << 13).f(68, 4, 200 << 13)
                            .f(72, 4, 20 << 13).f(76, 4, 90 << 13),
                        list));
      if (!nodes[i].text.empty()) store::fixtures::TextHeader(g, 35, nodes[i].text);
      g.b.insert(g.b.end(), list.begin(), list.end());
    }
    obj(heads + 2, Current(0, heads + 3, page, 0));
    obj(heads + 3, Current(0, 0, page, 256));
  }
  obj(4, Current(0, 5, 1, 0));
  obj(5, Current(0, 0, 1, 0));
  return g.b;
}

// One page with its items and nodes.
inline std::vector<uint8_t> MethodDiagram(const std::vector<Item>& diagramItems,
                                          const std::vector<Item>& pageItems = {},
                                          const std::vector<Node>& nodes = {}) {
  return MethodDiagram(diagramItems, std::vector<Page>{Page{pageItems, nodes}});
}

}  // namespace versions_fixtures
