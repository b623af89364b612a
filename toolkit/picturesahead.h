#pragma once
// The pictures of a window not yet shown, decoded and stretched to the size they will first be
// drawn at, on a thread of their own: for a window the user is about to ask for, whose first
// showing then only takes the result. Nothing is shared with the thread while it runs: a control
// takes its result on the main thread once the thread has ended, waiting for the end if it comes
// first. Where no thread is affordable (ThreadsAffordable) or none can be had, nothing is done
// and the controls decode and scale when they first need to, as without it.
#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "pictures.h"

class TImage;

struct PictureAhead {
  TImage* image;
  // The control's size at its first paint; empty: the picture is only decoded (a template whose
  // picture other controls take).
  QSize size;
  // Opaque stretched copies at these sizes for the controls that show this picture (markers),
  // put in the shared cache of small pictures that StretchedPicture draws from.
  std::vector<QSize> copies = {};
};

// False when nothing was started. Controls whose picture is decoded already, or on its way, are
// left out.
bool PreparePicturesAhead(const std::vector<PictureAhead>& pictures);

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
