// Which cores a browser's threads run on, through Linux's /proc and taskset: the page's
// benchmark gives the thread that runs the ticks a core of its own.
'use strict';

const fs = require('node:fs');
const { execFileSync } = require('node:child_process');

// The fields of /proc/PID/stat (or /proc/PID/task/TID/stat) after the command's name,
// which may hold spaces and parentheses itself: [0] is the state, [1] the parent.
function StatFields(path) {
    const text = fs.readFileSync(path, 'utf8');
    return text.slice(text.lastIndexOf(')') + 2).trim().split(' ');
}

// The process `root` and every process under it, by parent links.
function ProcessTree(root) {
    const parents = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        try {
            parents.set(Number(entry), Number(StatFields(`/proc/${entry}/stat`)[1]));
        } catch {
            // Gone meanwhile.
        }
    }
    const tree = [root];
    for (let i = 0; i < tree.length; ++i) {
        for (const [pid, parent] of parents) {
            if (parent === tree[i]) tree.push(pid);
        }
    }
    return tree;
}

// A Chromium process's role (--type=renderer, gpu-process, utility, zygote; the browser
// has none). Chromium rewrites its command line into one string, so the flag is looked
// for anywhere in it.
function ProcessType(pid) {
    try {
        const type = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1'));
        return type ? type[1] : 'browser';
    } catch {
        return 'gone';
    }
}

// User and system time that a thread has run, in clock ticks.
function ThreadTime(pid, tid = pid) {
    try {
        const fields = StatFields(`/proc/${pid}/task/${tid}/stat`);
        return Number(fields[11]) + Number(fields[12]);
    } catch {
        return 0;
    }
}

// The main thread of the renderer that has run the most: the page's, once it has worked.
function BusiestRenderer(browserPid) {
    let busiest = null;
    for (const pid of ProcessTree(browserPid)) {
        if (ProcessType(pid) !== 'renderer') continue;
        if (busiest === null || ThreadTime(pid) > ThreadTime(busiest)) busiest = pid;
    }
    return busiest;
}

// Every thread of `root` and of the processes under it on `cores` (a taskset list).
// Threads started since the last call are caught too, so it is called again before each
// timed round.
function PinTree(root, cores) {
    for (const pid of ProcessTree(root)) {
        try {
            execFileSync('taskset', ['-a', '-p', '-c', cores, String(pid)], { stdio: 'ignore' });
        } catch {
            // Gone meanwhile.
        }
    }
}

// One thread (a process's main thread by its process id) on `cores`.
function PinThread(tid, cores) {
    execFileSync('taskset', ['-p', '-c', String(cores), String(tid)], { stdio: 'ignore' });
}

// The core a thread last ran on.
function LastCore(pid, tid = pid) {
    return Number(StatFields(`/proc/${pid}/task/${tid}/stat`)[36]);
}

module.exports = { BusiestRenderer, PinTree, PinThread, LastCore };
