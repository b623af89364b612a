#pragma once
// The pictures of a window not yet shown, decoded and stretched to the size they will first be
// drawn at, on a thread of their own: for a window the user is about to ask for, whose first
// showing then only takes the result. Nothing is shared with the thread while it runs: a control
// takes its result on the main thread once the thread has ended, waiting for the end if it comes
// first (PreparePicturesAhead in paintedcontrols.h hands the work out and back).
#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "pictures.h"

// One thread's work: the pictures it decodes and stretches, and what it made of them.
class PicturesAheadWork {
 public:
  struct Job {
    QString path;
    TPictureKind kind;
    QSize size;  // empty: decoded only
    bool transparent;
    std::vector<QSize> copies;
  };
  struct Made {
    QImage picture;    // null when it could not be read
    QImage stretched;  // at the job's size; null when none was asked or memory was short
    QSize size;
    bool transparent = false;
    std::vector<std::pair<QSize, QImage>> copies;  // those that could be made
  };
  explicit PicturesAheadWork(std::vector<Job> jobs);
  ~PicturesAheadWork();  // waits for the thread
  PicturesAheadWork(const PicturesAheadWork&) = delete;
  PicturesAheadWork& operator=(const PicturesAheadWork&) = delete;
  bool Start();  // false when no thread could be had
  // Whether the thread has made everything (the results may then be taken without waiting).
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // What the thread made of job `index`, once; waits for the thread's end first. Main thread only.
  Made Take(size_t index);

 private:
  void Run();
  const std::vector<Job> jobs_;
  std::vector<Made> made_;  // written by the thread alone until it is joined
  std::atomic<bool> finished_{false};
  std::thread thread_;
};
