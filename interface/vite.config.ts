/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

export default defineConfig({
  // The host serves the build from app://quillon/, so every asset URL must be relative.
  base: './',
  plugins: [react()],
  worker: {
    // Module workers: the editor and parse workers are imported with `?worker`.
    format: 'es',
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    chunkSizeWarningLimit: 6000,
    sourcemap: false,
    // Inlined assets would become data: URLs in scripts and styles; keep them as files.
    assetsInlineLimit: 0,
    // One stylesheet, linked from index.html, and no per-chunk stylesheets to preload: a
    // failed preload would fail the lazily loaded chunk (the editor) with it.
    cssCodeSplit: false,
  },
  test: {
    environment: 'happy-dom',
    include: ['src/**/*.test.{ts,tsx}'],
  },
});
