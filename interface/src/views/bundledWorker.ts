// Starts a worker bundled with the program. The window refuses workers started from
// app:// addresses but runs them from blob: addresses, and each worker bundle is
// self-contained, so the bundle's text is fetched once and started from a blob.
const blobs = new Map<string, Promise<string>>();

function blobAddress(url: string): Promise<string> {
  let address = blobs.get(url);
  if (!address) {
    address = fetch(url).then(async (response) => {
      if (!response.ok) throw new Error(`Could not load the worker ${url}`);
      return URL.createObjectURL(new Blob([await response.text()], { type: 'text/javascript' }));
    });
    address.catch(() => blobs.delete(url));
    blobs.set(url, address);
  }
  return address;
}

export async function startBundledWorker(url: string): Promise<Worker> {
  return new Worker(await blobAddress(url), { type: 'module' });
}
