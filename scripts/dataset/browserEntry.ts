// The data set in one script for a page: `window.ostrelDataset.load(options)`
// fills the page's stores (see loadDataset.ts), `plan(options)` answers the plan,
// `readCosts()` times a cold list read per kind (see readCosts.ts).
import { loadDataset } from './loadDataset';
import { planDataset } from './plan';
import { readCosts } from './readCosts';

declare global {
  interface Window {
    ostrelDataset: {
      load: typeof loadDataset;
      plan: typeof planDataset;
      readCosts: typeof readCosts;
    };
  }
}

window.ostrelDataset = { load: loadDataset, plan: planDataset, readCosts };
